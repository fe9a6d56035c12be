#pragma once

// What every test program sets before its application object exists: the
// language of these machines and no serial device of the machine itself.
void PrepareTestProcess();
