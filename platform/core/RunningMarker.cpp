#include "platform/core/RunningMarker.h"

#ifdef _WIN32
#include <windows.h>

void MarkProgramRunning() {
    // Never closed: the system drops it with the process. Another program
    // holding the name already is no error; the name only has to exist.
    static const HANDLE marker = CreateMutexW(nullptr, FALSE, L"Kestrune.Running");
    (void)marker;
}
#else
void MarkProgramRunning() {}
#endif
