#pragma once
// The four ways a simulated module fails in the fault matrices, and how each is brought about.

#include "sim/LinkedPort.h"
#include "sim/Module.h"

namespace faulttest {

// Silent: no answer; Corrupt: answers with a wrong CRC; Pieces: answers in two pieces 3 s
// apart; Gone: its line hangs up.
enum class Fault { Silent, Corrupt, Pieces, Gone };

inline const char* Name(Fault fault) {
    switch (fault) {
        case Fault::Silent:
            return "Silent";
        case Fault::Corrupt:
            return "Corrupt";
        case Fault::Pieces:
            return "Pieces";
        case Fault::Gone:
            return "Gone";
    }
    return "";
}

// The module fails that way from now on.
inline void ApplyModuleFault(sim::Module& module, sim::LinkedPort& port, Fault fault) {
    switch (fault) {
        case Fault::Silent:
            module.faults().silent = true;
            break;
        case Fault::Corrupt:
            module.faults().corruptCrc = true;
            break;
        case Fault::Pieces:
            module.faults().piecePauseMs = 3000;
            break;
        case Fault::Gone:
            port.Unplug();
            break;
    }
}

}  // namespace faulttest
