/*
 * Runs the simulated module's server loop on a thread that lasts as long as the object. The loop
 * calls Exchange, which carries the silence and stop flags in and copies the log, program and
 * version out under logMutex_.
 */
#include "ServedModule.h"

namespace e2etest {

ServedModule::ServedModule(sim::PtyServerOptions options) {
    options.endOnHangUp = false;  // the tool closes and reopens the line when it drops a module
    // The thread keeps its own copy of `options`, since the parameter is gone once the constructor
    // returns.
    server_ = std::thread([this, options] {
        sim::PtyServer(module_, terminal_, options, [this] { return Exchange(); }).Run();
    });
}

ServedModule::~ServedModule() {
    stop_ = true;
    server_.join();
}

std::string ServedModule::PortEntry() const {
    return "COM9=" + terminal_.SlavePath();
}

std::vector<Bytes> ServedModule::ReceivedFrames() const {
    const std::lock_guard lock(logMutex_);
    return received_;
}

Bytes ServedModule::DownloadedProgram() const {
    const std::lock_guard lock(logMutex_);
    return program_;
}

std::uint16_t ServedModule::DeviceVersion() const {
    const std::lock_guard lock(logMutex_);
    return deviceVersion_;
}

bool ServedModule::Exchange() {
    module_.faults().silent = silentWanted_;
    // An unchanged count means no new frame, which spares copying the whole log on each call.
    if (module_.ReceivedCount() != copiedCount_) {
        copiedCount_ = module_.ReceivedCount();
        const auto& log = module_.ReceivedFrames();
        const std::lock_guard lock(logMutex_);
        received_.assign(log.begin(), log.end());
        program_ = module_.download().program;
        deviceVersion_ = module_.deviceVersion();
    }
    return stop_;
}

}  // namespace e2etest
