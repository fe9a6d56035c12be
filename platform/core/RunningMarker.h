#pragma once

// Marks this process as a running Kestrune program for as long as it lives:
// on Windows a named mutex in the session, which the installer and the
// uninstaller look for before they replace or remove the programs. Nothing
// elsewhere.
void MarkProgramRunning();
