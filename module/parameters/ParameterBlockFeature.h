#pragma once
// The main window's parameter block: reading, checking and writing the module's system
// parameters, its identity (device number, hardware and device versions), the write-all and
// read-back sequences, the production-date picker and the port baud-rate lists.

#include <cstdint>
#include <span>
#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"
#include "module/parameters/ModulePara.h"
#include "module/parameters/ParameterOperations.h"
#include "module/parameters/ParameterSequences.h"

namespace module {

class ParameterBlockFeature final : public app::Feature {
  public:
    // Takes the engine's parameter-block, device-version and write-all hooks and serves its
    // startReadBack, writeParameters and startWriteAll hooks.
    explicit ParameterBlockFeature(app::MainContext& context);
    ParameterBlockFeature(const ParameterBlockFeature&) = delete;
    ParameterBlockFeature& operator=(const ParameterBlockFeature&) = delete;

    std::vector<app::CommandHandler> Handlers() override;

  private:
    void OnReadParameters();
    void OnModifyParameters();
    bool WriteIdentity();
    void OnPickDate();
    void OnDeviceNumberChanged();
    void OnBaudChanged(int list, std::string& intervalField);

    void OnParameterAnswer();
    void OnDeviceVersionAnswer();
    std::span<const std::uint8_t> Reply() const;

    app::MainContext& context_;
    CModulePara para_;
    ParameterOperations operations_;
    ParameterSequences sequences_;
};

}  // namespace module
