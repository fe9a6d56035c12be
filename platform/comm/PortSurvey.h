#pragma once
#include <string>
#include <vector>

// Where each port number goes on this machine and whether it could be opened
// now, for showing to the user. Nothing is opened.

enum class TPortState { Free, InUse, NoPermission, NoDevice };

struct TPortSurvey {
    int number = 0;
    std::string name;     // what the user knows the device by; empty: no device
    bool pinned = false;  // a ports/COMn link in the program's folder decided
    TPortState state = TPortState::NoDevice;
};

// COM1 to COMcount, the links looked up in programFolder (its bytes as they are).
std::vector<TPortSurvey> SurveyComPorts(int count, const std::string& programFolder);
