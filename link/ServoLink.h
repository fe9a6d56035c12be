#pragma once
#include "link/LinkOutcome.h"
#include "settings/SettingsRules.h"

class TCustomCommX;

// The exchanges with a servo wired straight to the port. The port is open on
// entry and stays open. Every byte sent comes back as an echo ahead of the
// servo's answer; the reply counts include it and it is never examined. Each
// returns what the exchange came to and leaves the outcome's result text in
// servo.StatusText; received values reach the record only through the setters.

// 0xC5 out; echo, the 12-byte block and its checksum back (14 bytes).
TLinkOutcome ReadFromServo(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters);
// 0xD5, the record's block and checksum out; echo and 0x06 back (15 bytes).
TLinkOutcome ProgramServo(TCustomCommX& comm, TExServo& servo);
// A program request with the factory block; on the acknowledgement the
// factory values go through the setters.
TLinkOutcome ResetServo(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters);
