/*
 * Describes the whole window as plain data, so that building it means walking a table instead of
 * running one statement per control. Each row places one control, and the rows stand in creation
 * order, with a parent's row ahead of the rows that name it. The controls' names then tie the
 * table to the rest of the window: RequireControl searches the window's children by name and
 * class, and the handler table refers to controls by the same names. The two title texts stand
 * apart from the table, one for the window's caption and one for the running program.
 */
#include "window/MainFormLayout.h"

// The header's extern declaration has to be seen before this definition. A const array at
// namespace scope is otherwise private to its own source file, and the other files that use it
// would fail to link. The header declares the array without a length, so code elsewhere can use it
// as a zero-terminated string but cannot take its sizeof. The header also quotes the text in a
// comment, which has to be changed together with it.
const char kFormCaption[] = "Kestrune Ver1.0J";
// Passed to setApplicationName by main before the form is constructed, and decoded there as UTF-8,
// so any non-ASCII character added here must be stored in that encoding. The version inside it is
// typed by hand, as in the caption above, while the --version answer takes its number from
// KESTRUNE_VERSION; a new version number therefore has to be entered in each of these places.
const char kApplicationTitle[] = "Kestrune 1.0J";

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Names must be unique, Latin-1 and free of blanks, since handler rows separate names by blanks.
// Positions count from the parent's corner: SpeedButton2 at 152, 4 in SpeedPanel at 1, 40 appears
// at 153, 44 in the window. Tab orders restart within each parent and need not follow row order;
// StretchButton2 has 0 and precedes StretchButton1. Bevel3 ends at 320 + 252 = 572 and 230 + 73 =
// 303, exactly the client size in the header, so growth beyond it needs those constants raised.
const std::vector<TControlDesc>& MainFormDescription() {
    // clang-format off
    static const std::vector<TControlDesc> description = {
        // Parameter area.
        {"Label14",         "TLabel",        nullptr,         0,   0,  52,  12, "Parameter",     -1},
        {"Bevel21",         "TBevel2",       nullptr,         0,  14, 305, 202, "",              -1},
        {"StretchPanel",    "TPanel2",       nullptr,         1,  15, 303,  25, "",               0},
        {"SpeedPanel",      "TPanel2",       nullptr,         1,  40, 303,  25, "",               1},
        {"PunchPanel",      "TPanel2",       nullptr,         1,  65, 303,  25, "",               2},
        {"DeadBandPanel",   "TPanel2",       nullptr,         1,  90, 303,  25, "",               3},
        {"DunpingPanel",    "TPanel2",       nullptr,         1, 115, 303,  25, "",               4},
        {"FailSafePanel",   "TPanel2",       nullptr,         1, 140, 303,  25, "",               5},
        {"LimitPanel",      "TPanel2",       nullptr,         1, 165, 303,  25, "",               6},

        {"StretchLabel",    "TLabel",        "StretchPanel", 16,   6,  65,  12, "PulseStretch",  -1},
        {"StretchButton1",  "TRadioButton2", "StretchPanel",120,   4,  41,  17, "1",              1},
        {"StretchButton2",  "TRadioButton2", "StretchPanel",152,   4,  41,  17, "2",              0},
        {"StretchButton3",  "TRadioButton2", "StretchPanel",184,   4,  25,  17, "3",              2},

        {"SpeedLabel",      "TLabel",        "SpeedPanel",   16,   6,  31,  12, "Speed",         -1},
        {"SpeedButton1",    "TRadioButton2", "SpeedPanel",  120,   4,  27,  17, "1",              0},
        {"SpeedButton2",    "TRadioButton2", "SpeedPanel",  152,   4,  25,  17, "2",              1},
        {"SpeedButton3",    "TRadioButton2", "SpeedPanel",  184,   4,  25,  17, "3",              2},

        {"PunchLabel",      "TLabel",        "PunchPanel",   16,   6,  31,  12, "Punch",         -1},
        {"PunchDec",        "TColorBtn",     "PunchPanel",  120,   4,  25,  17, "<",              0},
        {"PunchEdit",       "TEdit2",        "PunchPanel",  152,   4,  41,  17, "5",              1},
        {"PunchInc",        "TColorBtn",     "PunchPanel",  200,   4,  25,  17, ">",              2},

        {"DeadBandLabel",   "TLabel",        "DeadBandPanel",16,   6,  80,  12, "DeadBandWidth", -1},
        {"DeadBandButton1", "TRadioButton2", "DeadBandPanel",120,  4,  41,  17, "1",              0},
        {"DeadBandButton2", "TRadioButton2", "DeadBandPanel",152,  4,  41,  17, "2",              1},
        {"DeadBandButton3", "TRadioButton2", "DeadBandPanel",184,  4,  41,  17, "3",              2},
        {"DeadBandButton4", "TRadioButton2", "DeadBandPanel",216,  4,  41,  17, "4",              3},
        {"DeadBandButton5", "TRadioButton2", "DeadBandPanel",248,  4,  25,  17, "5",              4},

        {"DampingLabel",    "TLabel",        "DunpingPanel", 16,   6,  44,  12, "Damping",       -1},
        {"DunpingButton1",  "TRadioButton2", "DunpingPanel",120,   4,  73,  17, "1",              0},
        {"DunpingButton2",  "TRadioButton2", "DunpingPanel",184,   4,  25,  17, "2",              1},

        {"FailSafeLabel",   "TLabel",        "FailSafePanel",16,   6,  81,  12, "ProtectionTimer",-1},
        {"FailSafeDec",     "TColorBtn",     "FailSafePanel",120,  4,  25,  17, "<",              0},
        {"FailSafeEdit",    "TEdit2",        "FailSafePanel",152,  4,  41,  17, "5",              1},
        {"FailSafeInc",     "TColorBtn",     "FailSafePanel",200,  4,  25,  17, ">",              2},

        {"LimitLabel",      "TLabel",        "LimitPanel",   16,   6,  25,  12, "Limit",         -1},
        {"LimitDec",        "TColorBtn",     "LimitPanel",  120,   4,  25,  17, "<",              0},
        {"LimitEdit",       "TEdit2",        "LimitPanel",  152,   4,  41,  17, "20",             1},
        {"LimitInc",        "TColorBtn",     "LimitPanel",  200,   4,  25,  17, ">",              2},

        // "Setting", "File" and "CommPort" groups.
        {"Label9",          "TLabel",        nullptr,         0, 216,  36,  12, "Setting",       -1},
        {"Bevel1",          "TBevel",        nullptr,         0, 230, 145,  73, "",              -1},
        {"ReadButton",      "TColorBtn",     nullptr,         8, 238,  57,  25, "Read",           7},
        {"WriteButton",     "TColorBtn",     nullptr,        80, 238,  57,  25, "Program",        8},
        {"AllResetButton",  "TColorBtn",     nullptr,         8, 270, 129,  25, "Reset",          9},
        {"Label10",         "TLabel",        nullptr,       160, 216,  19,  12, "File",          -1},
        {"Bevel2",          "TBevel",        nullptr,       160, 230, 145,  73, "",              -1},
        {"ColorBtn11",      "TColorBtn",     nullptr,       168, 238,  57,  25, "Load",          10},
        {"ColorBtn10",      "TColorBtn",     nullptr,       232, 238,  57,  25, "Save",          11},
        {"CloseButton",     "TColorBtn",     nullptr,       168, 270, 121,  25, "Exit",          12},
        {"Label11",         "TLabel",        nullptr,       320, 216,  53,  12, "CommPort",      -1},
        {"Bevel3",          "TBevel",        nullptr,       320, 230, 252,  73, "",              -1},
        {"Label12",         "TLabel",        nullptr,       328, 243,  60,  12, "PortNumber",    -1},
        {"CommPortNumber",  "TComboBox2",    nullptr,       392, 240,  89,  20, "",              14},
        {"Label13",         "TLabel",        nullptr,       328, 273,  33,  12, "Target",        -1},
        {"Panel1",          "TPanel",        nullptr,       408, 272, 145,  17, "",              15},
        {"TargetButton1",   "TRadioButton2", "Panel1",        0,   0,  73,  17, "Servo",          0},
        {"TargetButton2",   "TRadioButton2", "Panel1",       71,   0,  74,  17, "Adapter",        1},
        {"Image1",          "TImage",        nullptr,       534, 234,  32,  32, "",              -1},

        // Explanation area; the seven pictures lie on top of each other.
        {"Label15",         "TLabel",        nullptr,       320,   0,  59,  12, "Explanation",   -1},
        {"Bevel5",          "TBevel",        nullptr,       320,  14, 252, 152, "",              -1},
        {"DefaultPicture",  "TImage",        nullptr,       321,  15, 250, 150, "",              -1},
        {"DunpingPicture",  "TImage",        nullptr,       321,  15, 250, 150, "",              -1},
        {"PulseSpeed",      "TImage",        nullptr,       321,  15, 250, 150, "",              -1},
        {"LimitPicture",    "TImage",        nullptr,       321,  15, 250, 150, "",              -1},
        {"PulseStretchPicture","TImage",     nullptr,       321,  15, 250, 150, "",              -1},
        {"DeadBandWidthPicture","TImage",    nullptr,       321,  15, 250, 150, "",              -1},
        {"PulsePunchPicture","TImage",       nullptr,       321,  15, 250, 150, "",              -1},
        {"StaticText1",     "TStaticText",   nullptr,       320, 168, 252,  48, "",              13},
    };
    // clang-format on
    return description;
}
