#pragma once
// Where the transaction engine hands replies and events to the features that own them.
// An empty hook means the feature is not there; the reply then only ends the wait.

#include <functional>
#include <string>

namespace app {

// Why a request ended without an answer that could be read.
enum class RequestFailure {
    TimedOut,    // no answer within the reply time-out
    Unreadable,  // an answer failed its CRC or was noise
    PortGone,    // the serial device went away
    Dropped,     // the module stopped answering and was dropped; requests waiting are gone
};

struct EngineHooks {
    std::function<void()> linkOpening;       // the link is about to be opened
    std::function<void()> parameterBlock;    // 0x7F answer
    std::function<void()> writeAllStep;      // 0x02 answer
    std::function<void()> parameterWritten;  // 0x7E answer
    std::function<void()> ioImage;           // 0x03 answer to the I/O poll
    std::function<void()> deviceVersion;     // 0x03 answer to the device-version read
    std::function<void()> clockAnswer;       // 0x7B answer
    std::function<void()> slaveReply;        // 0x7D answer
    std::function<void()> ramTestReply;      // 0x80 answer
    std::function<void()> zigbeeReply;       // 0x97, 0x98, 0x99 answers
    std::function<void()> propertyReply;     // 0xA2 to 0xA7 answers, and any answer to 0xA2 to 0xA7
    std::function<void()> calibrationReply;  // every intact reply while calibrating
    std::function<void()> calibrationTimeout;   // reply time-out while calibrating
    std::function<void()> restoredInWorkflow;   // 0x92 answer in workflow step 5
    std::function<void(int tag)> downloadStep;  // before sending 0x84, 0x85, 0x86
    std::function<void()> finishDownload;       // the back-to-9600 marker
    std::function<void()> downloadFailed;       // time-out during an upgrade, after the reset
    std::function<void()> requestFailed;        // other time-outs, unreadable replies, port gone
    // The same failures for the property pages, which tell from the frame last sent whether
    // it was theirs.
    std::function<void(RequestFailure)> propertyFailed;

    // Between features. The parameter block serves startReadBack: it gathers the calibration
    // points of both analogue modes ("保存参数", the upload); its second step calls
    // readBackRecord, served by the project file or the upload.
    std::function<void()> startReadBack;
    std::function<void()> readBackRecord;
    // The parameter write of the parameter panel (the block is written, then read back), for
    // the calibration dialog's type selection and the order download: false when nothing was
    // queued (no module, or a value refused with its message).
    std::function<bool()> writeParameters;
    // The write-all sequence of the parameter block ("全部写入"); `transferFields` false starts
    // it from the fields as they are (the final-tuning download has set them).
    std::function<void(bool transferFields)> startWriteAll;
    // The write-all sequence has written everything and read the block back.
    std::function<void()> writeAllDone;
    // A step of the unit in production, written to the factory store's unit events (the
    // production's event log serves it): step, outcome and detail.
    std::function<void(const char* step, const char* outcome, const std::string& detail)> unitEvent;

    // Steps of the production workflow that timer 10 runs after a download (the upgrade
    // serves the timer): in state 4 the boot image at `path`, in state 3 the ordered user
    // program (both by the upgrade decision), in state 2 restoring the module's defaults
    // without asking (the maintenance commands).
    std::function<void(const std::string& path)> startFileDownload;
    std::function<void()> downloadOrderedImage;
    std::function<void()> restoreDefaults;
};

}  // namespace app
