#pragma once
#include <string>
#include <vector>

// Values of the system's list of serial ports (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM)
// in the test prefix. Kept apart from the tests: windows.h and the window's
// headers do not mix.
struct TSerialCommValue {
    std::wstring name;   // the device
    bool isText = true;  // false: a number, as no system writes there
    std::wstring port;
};

// Writes the values into an empty list; the error says why not.
bool ListSerialPorts(const std::vector<TSerialCommValue>& values, std::string& error);
// Removes those values again.
void UnlistSerialPorts(const std::vector<TSerialCommValue>& values);

// A value name or port name longer than a path.
std::wstring LongerThanAPath(wchar_t fill);
