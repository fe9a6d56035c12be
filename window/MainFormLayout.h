#pragma once
#include <vector>

// The window description: every control with its class, parent, place, size,
// caption and tab order (-1: none), in creation order.
struct TControlDesc {
    const char* name;
    const char* className;
    const char* parent;  // nullptr: the window itself
    int left, top, width, height;
    const char* caption;
    int tabOrder;
};

const std::vector<TControlDesc>& MainFormDescription();

constexpr int kFormClientWidth = 572;
constexpr int kFormClientHeight = 303;
extern const char kFormCaption[];       // "Kestrune Ver1.0J"
extern const char kApplicationTitle[];  // "Kestrune 1.0J"
