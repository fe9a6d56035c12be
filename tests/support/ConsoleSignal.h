#pragma once

// Sends this process a termination request: on Linux the signal itself; on
// Windows what the console handler does for Ctrl+C (kCtrlC) or Ctrl+Break
// (kCtrlBreak).
inline constexpr int kCtrlC = 0;
inline constexpr int kCtrlBreak = 1;
void RaiseTerminationSignal(int signal);
