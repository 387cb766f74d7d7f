#include "ServedModule.h"

#include "sim/PtyServer.h"

namespace e2etest {

ServedModule::ServedModule() {
    server_ = std::thread([this] {
        sim::PtyServerOptions options;
        options.endOnHangUp = false;  // the tool closes and reopens the line when it drops a module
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

bool ServedModule::Exchange() {
    module_.faults().silent = silentWanted_;
    if (module_.ReceivedCount() != copiedCount_) {
        copiedCount_ = module_.ReceivedCount();
        const auto& log = module_.ReceivedFrames();
        const std::lock_guard lock(logMutex_);
        received_.assign(log.begin(), log.end());
    }
    return stop_;
}

}  // namespace e2etest
