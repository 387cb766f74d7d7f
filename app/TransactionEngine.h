#pragma once
// The main window's transaction engine: sends the head of the request queue, waits for one
// reply or a time-out, checks and dispatches the reply, polls for modules and for I/O, and
// runs the connection life cycle (closed, searching, running, boot loader).

#include <cstdint>
#include <span>

#include "app/AppSettings.h"
#include "app/EngineHooks.h"
#include "app/LinkState.h"
#include "app/LinkTraffic.h"
#include "app/MainFields.h"
#include "kit/Dialog.h"
#include "link/SerialLink.h"

namespace app {

class TransactionEngine {
  public:
    TransactionEngine(kit::Dialog& window, MainFields& fields, LinkState& state,
                      AppSettings& settings, devlink::SerialLink& port);

    EngineHooks& hooks() { return hooks_; }
    // Where frames, blocks, time-outs and drops are recorded; null (the default) records nothing.
    void SetTrafficRecord(devlink::TrafficRecord* record) { traffic_.SetRecord(record); }

    // Appends a frame to the request queue (suppressing one that is already waiting).
    void Queue(std::span<const std::uint8_t> frame, int tag);

    // Opens the port selected in list 1358 and starts the identify poll; "打开串口失败！"
    // when it cannot be opened.
    void OpenLink();
    void StopLink();
    void StartWithSelectedModule();

    void SendStep();  // timer 3, and directly after an answer when a request waits
    // Starts timer 3 again if it rests because nothing was waiting to be sent (see SendStep).
    void WakeSendTimer();
    void OnReplyTimeout();  // timer 4
    void IdentifyPoll();    // timer 2
    void IoPoll();          // timer 5
    // WM_PORT_DATA: takes ownership of the block in `w`, `l` bytes long.
    kit::LResult OnPortData(kit::WParam w, kit::LParam l);
    // WM_PORT_GONE: ends what was under way, forgets the module and starts timer 20, which
    // opens the same port again once it is back.
    kit::LResult OnPortGone(kit::WParam w, kit::LParam l);
    void RetryGonePort();  // timer 20
    // The user chose a port (the same one too): no more quiet retries of the one that went.
    void ForgetGonePort();

  private:
    bool OpenPortAndPoll();
    void ReportOpenFailure();
    void ResetFailedDownload();
    void AbandonOperations();
    void ForgetModules();
    bool HandleMarker(int tag);
    void ShowBeforeSending(int tag);
    void Send(const devlink::CRealData& head);
    void SendNext();
    void Dispatch();
    void DispatchRegisters();
    void IdentifyAnswer();
    void CountCorruptBlock();
    void FailOnUnreadReply();
    void FailPendingOperation(RequestFailure why);
    bool DownloadRequestInFlight() const;
    void CountMissingAnswer();
    void BootLoaderAnswer();
    void ShowBootVersion(std::uint8_t version);
    void AnswerBox(const char* text);
    void DropModule();
    void UpgradeTimedOut();
    void SetStatus(const char* text);
    std::span<const std::uint8_t> Reply() const;
    static void Call(const std::function<void()>& hook);

    kit::Dialog& window_;
    MainFields& fields_;
    LinkState& state_;
    AppSettings& settings_;
    devlink::SerialLink& port_;
    EngineHooks hooks_;
    LinkTraffic traffic_;
    bool sendTimerResting_ = false;
};

}  // namespace app
