#pragma once
#include <QString>

// What ShowExplanation is given for each control: a picture index (the
// picture shown and the row painted green) and a text index.

enum TPictureIndex : int {
    kPictureLogo = 0,  // DefaultPicture, no row
    kPicturePulseStretch = 1,
    kPictureSpeed = 2,
    kPicturePunch = 3,
    kPictureDeadBandWidth = 4,
    kPictureDamping = 5,
    kPictureProtectionTimer = 6,  // DefaultPicture too: the timer has no picture
    kPictureLimit = 7,
};

enum TTextIndex : int {
    kTextEmpty = 0,
    kTextPulseStretch = 1,
    kTextSpeed = 2,
    kTextPunch = 3,
    kTextDeadBandWidth = 4,
    kTextDamping = 5,
    kTextProtectionTimer = 6,
    kTextLimit = 7,
    kTextRead = 8,
    kTextProgram = 9,
    kTextErase = 10,  // the "Reset" button's
    kTextLoad = 11,
    kTextSave = 12,
    kTextExit = 13,
    kTextCommPort = 14,
    kTextTarget = 15,
};

constexpr int kExplanationCount = kTextTarget + 1;
// The explanation texts, lines joined by CR LF, in the language of the
// installed translation (the Japanese texts without one); entry 0 is empty.
QString ExplanationText(int index);
