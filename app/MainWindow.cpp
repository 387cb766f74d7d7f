/*
 * Assembles the main window around one shared context and then dispatches its events. Construction
 * ties the engine, background work and features to the same fields, link state and settings;
 * OnInitDialog then prepares the controls, opens the link, reads the settings file and the order
 * text, and starts the timers. From there on, timer ticks and port messages are passed to the
 * engine, the background work or a feature, while DoDataExchange carries values between fields_
 * and the controls. Changing the port stops the link first and reopens it from a timer tick.
 */
#include "app/MainWindow.h"

#include <algorithm>
#include <cstdio>

#include "app/Indicators.h"
#include "app/MainWindowIds.h"
#include "app/MainWindowTemplate.h"
#include "app/SettingsFile.h"
#include "factory/texts/ParameterReaders.h"
#include "kit/Host.h"
#include "link/Frames.h"
#include "link/Tags.h"
#include "widgets/TextProgressCtrl.h"

namespace app {
namespace {

constexpr const char* kTitle = "VOD6100 用户设置软件     版本: ";
constexpr const char* kUserEditionSuffix = "(用户版)";

// Production controls the user edition disables.
constexpr int kUserEditionDisabled[] = {
    1011, 1014, 1015, 1116, 1016, 1118, 1089, 1090, 1063, 1064, 1071, 1057, 1058, 1065, 1113, 1091,
    1092, 1068, 1069, 1072, 1066, 1067, 1070, 1114, 1362, 1076, 1159, 1163, 1164, 1122, 1150, 1141};

}  // namespace

// Members are built in the order the class declares them, not the order written here. context_
// takes references to engine_, limits_ and texts_ and the address of background_, and features_ is
// made from context_, so moving a declaration in the class can hand out something not yet built.
// services_.port is dereferenced while engine_ is built, so it must not be null.
ZERO6100VOZUza::ZERO6100VOZUza(kit::Host& host, AppSettings& settings, OrderContext& order,
                               MainWindowServices services)
    : kit::Dialog(host, MainWindowTemplate()),
      settings_(settings),
      order_(order),
      services_(std::move(services)),
      engine_(*this, fields_, state_, settings_, *services_.port),
      background_(*this, fields_.status,
                  {id::kUploadParameters, id::kDownloadOrder, id::kDownloadFinalTuning},
                  "正在访问工厂数据库，请稍候……"),
      context_{*this,
               fields_,
               state_,
               engine_,
               settings_,
               limits_,
               order_,
               texts_,
               nullptr,
               &background_,
               services_.settingsPath},
      features_(MakeFeatures(context_)) {
    // features_ is the last member declared, so the features and all they reach through context_
    // exist by now. Handlers are registered feature by feature, in the order MakeFeatures returns
    // them, and each callable is moved out of its list entry.
    for (const auto& feature : features_) {
        for (CommandHandler& handler : feature->Handlers()) {
            AddHandler(handler.notify, handler.id, std::move(handler.run));
        }
    }
    // Set here so that it is in place before OnInitDialog opens the link for the first time.
    // Capturing this is sound because the engine is a member of the window and goes away with it.
    engine_.hooks().linkOpening = [this] { ResetFlashIndicators(*this); };
    engine_.SetTrafficRecord(services_.traffic);
    AddRoutes<ZERO6100VOZUza>(
        *this, {
                   {kit::Notify::SelChange, id::kPortList, &ZERO6100VOZUza::OnPortChanged},
                   {kit::Notify::DropDown, id::kPortList, &ZERO6100VOZUza::RefreshPortLists},
                   {kit::Notify::Command, id::kOpenLink, &ZERO6100VOZUza::OnOpenLink},
                   {kit::Notify::Command, id::kStopLink, &ZERO6100VOZUza::OnStopLink},
                   {kit::Notify::Command, id::kStartSelected, &ZERO6100VOZUza::OnStartSelected},
               });
    AddMessageRoutes<ZERO6100VOZUza>(*this,
                                     {
                                         {devlink::WM_PORT_DATA, &ZERO6100VOZUza::OnPortData},
                                         {devlink::WM_PORT_GONE, &ZERO6100VOZUza::OnPortGone},
                                     });
}

ZERO6100VOZUza::~ZERO6100VOZUza() {
    // The body runs before any member is destroyed, so the port is told to stop while the engine
    // and link state it reports to are still there. The port itself belongs to whoever filled in
    // the services and is not deleted here.
    services_.port->RequestStop();
}

void ZERO6100VOZUza::DoDataExchange(kit::DataExchange& dx) {
    // The same list serves both directions. After code changes a field, UpdateData(false) has to
    // follow, or the next exchange from the controls puts the old text back into the field.
    MainFields& f = fields_;
    dx.Text(id::kCommCount, f.commCount);
    dx.Text(id::kErrorCount, f.errorCount);
    dx.Text(id::kHardAddress, f.hardAddress);
    dx.Text(id::kBattery, f.battery);
    dx.Text(id::kDeviceNumber, f.deviceNumber);
    dx.Text(id::kInternalVersion, f.internalVersion);
    dx.Text(id::kHardwareVersion, f.hardwareVersion);
    dx.Text(id::kSoftAddress, f.softAddress);
    dx.Text(id::kSerialNumber, f.serialNumber);
    dx.Text(id::kProductionDate, f.productionDate);
    dx.Text(id::kProductionTime, f.productionTime);
    // The four ids are matched by position: interval, wait, error count, time interval. All are
    // plain ints, so a swapped pair still compiles and would exchange the wrong boxes.
    ExchangePort(dx, {1153, 1157, 1151, 1155}, f.port1);
    ExchangePort(dx, {1154, 1161, 1160, 1168}, f.port2);
    dx.Text(id::kRecoveryWord, f.recoveryWord);
    dx.Text(id::kRecoveryScan, f.recoveryScan);
    dx.Text(id::kDebounce, f.debounce);
    dx.Unsigned(id::kHighSpeedDi20, f.highSpeedDi20);
    dx.Unsigned(id::kHighSpeedDi21, f.highSpeedDi21);
    dx.Unsigned(id::kHighSpeedDi22, f.highSpeedDi22);
    dx.Unsigned(id::kHighSpeedDi23, f.highSpeedDi23);
    dx.Unsigned(id::kHighSpeedQ00, f.highSpeedQ00);
    dx.Unsigned(id::kHighSpeedQ01, f.highSpeedQ01);
    ExchangeClock(dx);
    ExchangeAnalogue(dx);
    dx.Check(id::kRunLedTest, f.runLedTest);
    dx.Check(id::kForceRun, f.forceRun);
    dx.Check(id::kSetEnd, f.setEnd);
    dx.Text(id::kSentFrame, f.sentFrame);
    dx.Text(id::kReceivedFrame, f.receivedFrame);
    dx.Text(id::kStatusLine, f.status);
    dx.Text(id::kProgramPath, f.programPath);
    dx.Text(id::kDateText, f.date);
    dx.Text(id::kTimeText, f.time);
}

void ZERO6100VOZUza::ExchangePort(kit::DataExchange& dx, const PortControlIds& ids,
                                  PortFields& port) {
    dx.Text(ids.interval, port.interval);
    dx.Text(ids.wait, port.wait);
    dx.Text(ids.errorCount, port.errorCount);
    dx.Text(ids.timeInterval, port.timeInterval);
}

void ZERO6100VOZUza::ExchangeClock(kit::DataExchange& dx) {
    dx.Text(id::kClockYear, fields_.clockYear);
    dx.Text(id::kClockMonth, fields_.clockMonth);
    dx.Text(id::kClockDay, fields_.clockDay);
    dx.Text(id::kClockHour, fields_.clockHour);
    dx.Text(id::kClockMinute, fields_.clockMinute);
    dx.Text(id::kClockSecond, fields_.clockSecond);
}

void ZERO6100VOZUza::ExchangeAnalogue(kit::DataExchange& dx) {
    // These ids are the literals that MainWindowTemplate hands to AddAq; a change on one side has
    // to be made on the other.
    dx.Text(1057, fields_.aq0Zero);
    dx.Text(1058, fields_.aq0Full);
    dx.Text(1065, fields_.aq0Actual);
    dx.Text(1113, fields_.aq0Output);
    dx.Text(1066, fields_.aq1Zero);
    dx.Text(1067, fields_.aq1Full);
    dx.Text(1070, fields_.aq1Actual);
    dx.Text(1114, fields_.aq1Output);
}

void ZERO6100VOZUza::OnInitDialog() {
    // Comes before OpenLink, because the linkOpening hook resets the flash indicators. The baud
    // rate and port are likewise selected before the link is opened.
    AttachIndicators(*this);
    AttachCustom(id::kUpgradeProgress, std::make_shared<widgets::CTextProgressCtrl>());
    Select(id::kPcBaudList, 3);  // 9600
    FillPortLists();
    for (int button :
         {id::kModifyParameters, id::kReadParameters, id::kSlaveConfig, id::kInitialise}) {
        Enable(button, false);
    }
    // Control and field are set together so that an exchange in either direction keeps the value
    // 1. The box is hidden, so the user cannot change it.
    SetCheck(id::kSetEnd, 1);
    fields_.setEnd = 1;
    SetTimer(timer::kClock, 1000);
    services_.port->SetReadMode(devlink::ReadMode::Normal);
    engine_.OpenLink();
    std::string title = kTitle + VersionText(settings_);
    if (settings_.userEdition) title += kUserEditionSuffix;
    SetTitle(title);
    LoadSettingsFile(services_.settingsPath, settings_, limits_, [this](const std::string& text) {
        MessageBox(text, kSettingsErrorCaption, kit::box::kOk | kit::box::kIconError);
    });
    // Has to follow LoadSettingsFile, which would otherwise replace the simulated address with the
    // one from the file. With an empty address, mip and vip stay as loaded.
    if (!services_.simulatedMeter.empty()) {
        settings_.mip = services_.simulatedMeter;
        settings_.vip = services_.simulatedMeter;
    }
    factory::ParseItemList(context_, order_.orderText);
    ApplyCommandLineAndEdition();
    UpdateData(false);  // the order's values
    SetTimer(timer::kHardwareVersionPoll, 1000);
    // Features start last, when the settings and order have been parsed and the values are already
    // on the controls.
    for (const auto& feature : features_) feature->OnInitDialog();
}

// At start the first port is selected; later refreshes never choose a port for the user.
void ZERO6100VOZUza::FillPortLists() {
    RefreshPortLists();
    if (ItemCount(id::kPortList) == 0) return;
    Select(id::kPortList, 0);
    Select(id::kPortListCopy, 0);
}

// The list is read again each time it opens, so an adapter plugged in after start appears.
// The selected port stays selected, and stays listed while the link uses it even when its
// device is gone: selecting by code changes no port, so the list must keep showing the one
// in use.
void ZERO6100VOZUza::RefreshPortLists() {
    // Read before the lists are cleared, since clearing loses the selection. It is taken from the
    // visible list alone and applied to both.
    const std::string selected = SelectedText(id::kPortList);
    std::vector<std::string> names;
    // An unset listPorts counts as no ports found, instead of calling an empty function.
    for (int number : services_.listPorts ? services_.listPorts() : std::vector<int>{}) {
        names.push_back("COM" + std::to_string(number));
    }
    // With COM7 selected and COM3 and COM9 found, the list becomes COM3, COM9, COM7 and index 2 is
    // selected below. An empty selection adds nothing and ends as -1, no selection.
    if (!selected.empty() && std::find(names.begin(), names.end(), selected) == names.end()) {
        names.push_back(selected);
    }
    for (int list : {id::kPortList, id::kPortListCopy}) {
        ClearItems(list);
        for (const std::string& name : names) AddItem(list, name);
        const auto at = std::find(names.begin(), names.end(), selected);
        Select(list, at == names.end() ? -1 : static_cast<int>(at - names.begin()));
    }
}

void ZERO6100VOZUza::ApplyCommandLineAndEdition() {
    // The items before the first group of the order text are read once more (none when the
    // text has no group at all).
    if (!order_.orderText.empty()) {
        // For a text such as "AAA~BBB" the position is 3 and "AAA" is parsed. A text that starts
        // with '~' gives an empty view. The view points into order_.orderText, which must stay
        // unchanged during the call.
        const std::size_t group = order_.orderText.find('~');
        factory::ParseItemList(context_, group == std::string::npos
                                             ? std::string_view()
                                             : std::string_view(order_.orderText).substr(0, group));
        Enable(id::kUploadParameters, true);
        Enable(id::kDownloadOrder, true);
    } else {
        // Without an order just the order download is disabled here; the upload button keeps the
        // state it already has.
        Enable(id::kDownloadOrder, false);
    }
    if (!settings_.userEdition) return;
    // Neither the upload button nor the order download button is in this list, so the edition
    // leaves them as set above.
    for (int control : kUserEditionDisabled) Enable(control, false);
}

void ZERO6100VOZUza::OnTimer(int id) {
    // Controls are read into the fields before any tick is handled, so the engine and features
    // work with what the user has typed. A failed exchange drops the tick; a repeating timer
    // brings the next one.
    if (!UpdateDataSilently()) return;
    switch (id) {
        case timer::kClock:
            ShowClock();
            break;
        case timer::kIdentifyPoll:
            engine_.IdentifyPoll();
            break;
        case timer::kSend:
            engine_.SendStep();
            break;
        case timer::kReplyTimeout:
            engine_.OnReplyTimeout();
            break;
        case timer::kIoPoll:
            engine_.IoPoll();
            break;
        case timer::kReopen:
            // Timers repeat until killed, so without this the link would be opened again every 100
            // ms. If the exchange above fails, the timer is still running and the reopening is
            // tried at its next tick.
            KillTimer(timer::kReopen);
            engine_.OpenLink();
            break;
        case timer::kHardwareVersionPoll:
            QueueHardwareVersionRead();
            break;
        case timer::kPortRetry:
            engine_.RetryGonePort();
            break;
        case timer::kBackgroundPoll:
            background_.Poll();
            break;
        default:
            // The features are asked in order until one claims the id. The inner break leaves the
            // loop, the outer one the switch.
            for (const auto& feature : features_) {
                if (feature->OnTimer(id)) break;
            }
            break;
    }
}

void ZERO6100VOZUza::ShowClock() {
    // The time is padded, "09:05:07", and its eight characters and terminator fit the buffer; the
    // date is not padded, as in 2024年3月5日. UpdateData(false) rewrites the other controls too,
    // which keeps half-typed input because OnTimer has just read it into the fields.
    const kit::LocalTime now = host().LocalNow();
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    fields_.date = std::to_string(now.year) + "年" + std::to_string(now.month) + "月" +
                   std::to_string(now.day) + "日";
    fields_.time = time;
    UpdateData(false);
}

void ZERO6100VOZUza::QueueHardwareVersionRead() {
    // A pending chain step takes precedence; the read is skipped, not postponed, and a later tick
    // of the poll queues it.
    if (state_.chainStepPending) return;
    engine_.Queue(devlink::HardwareVersionRequest(), devlink::tag::kHardwareVersionRead);
}

// Choosing the port that is already selected reopens it too.
void ZERO6100VOZUza::OnPortChanged() {
    // The gone port is forgotten first, so that RetryGonePort does not go on with the old one.
    // RequestStop merely asks the port to stop, so the opening is left to the kReopen tick 100 ms
    // later.
    engine_.ForgetGonePort();
    engine_.StopLink();
    services_.port->RequestStop();
    SetTimer(timer::kReopen, 100);
}

std::string ZERO6100VOZUza::RunningOperation() const {
    // The first match wins: an upgrade, then calibration, then the features in their order. The
    // text is put into OnCancel's question, so it has to read well after "正在".
    if (state_.upgradeActive) return "下载程序";
    if (state_.calibrationMode) return "校准";
    for (const auto& feature : features_) {
        if (const char* operation = feature->RunningOperation()) return operation;
    }
    return {};
}

// Esc and the close box end the program; in the middle of a download, the production chain or
// a calibration only after the person has said so, since the module would be left half-done.
void ZERO6100VOZUza::OnCancel() {
    const std::string running = RunningOperation();
    if (!running.empty() && MessageBox("正在" + running + "，是否确认要退出？", "提示",
                                       kit::box::kYesNo | kit::box::kIconQuestion) != kit::kIdYes) {
        return;
    }
    // Relies on the ids from kClock to kIoPoll being consecutive, 1 to 5. Renumbering them in
    // MainWindowIds.h changes which timers stop here.
    for (int t = timer::kClock; t <= timer::kIoPoll; ++t) KillTimer(t);
    state_.modules.clear();
    EndDialog(kit::kIdCancel);
}

}  // namespace app
