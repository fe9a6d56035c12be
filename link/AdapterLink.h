#pragma once
#include "link/LinkOutcome.h"
#include "settings/SettingsRules.h"

class TCustomCommX;

// The exchanges with the adapter box, which starts each exchange itself: the PC
// answers as a servo would. The port is open on entry and stays open. Each returns
// what the exchange came to and leaves the outcome's result text in servo.StatusText.

// Waits for the adapter's 14-byte settings frame (any first byte, the block with
// a non-zero header, its checksum), acknowledges it with 0x06, then takes it in.
TLinkOutcome ReadFromAdapter(TCustomCommX& comm, TExServo& servo, ISettingsSetters& setters);
// Waits for the adapter's read request 0xC5 and answers with the record's block
// and its checksum (13 bytes). Changes no setting.
TLinkOutcome ProgramAdapter(TCustomCommX& comm, TExServo& servo);
