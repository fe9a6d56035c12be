/*
 * Maps open failures to untranslated source texts for CommandText.
 */
#include "link/CommandTexts.h"

const char* OpenFailureText(TOpenFailure cause) {
    switch (cause) {
        case ofInUse:
            return kPortInUse;
        case ofNoPermission:
            return kPortNoPermission;
        case ofMissing:
        case ofOther:
            break;
    }
    // Also catches values that match no case.
    return kPortMissing;
}
