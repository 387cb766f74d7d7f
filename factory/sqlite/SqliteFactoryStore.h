#pragma once
// The factory database of a single station: one SQLite file, created with its tables on first
// use and brought to the program's schema version by the first call that finds it older.
// Another process holding the file locked makes a call wait at most kBusyWaitMs, then fail with
// the reason.

#include <string>

#include "factory/service/FactoryService.h"

namespace factory {

class SqliteFactoryStore final : public FactoryStore {
  public:
    static constexpr int kBusyWaitMs = 3000;

    // `path` (UTF-8) names the database file; its directory must exist.
    explicit SqliteFactoryStore(std::string path) : path_(std::move(path)) {}

    StoreResult<UploadOutcome> UploadParameters(const ParameterUpload& upload) override;
    StoreResult<std::optional<Bytes>> GetUpgradeImage(const std::string& name) override;
    StoreResult<std::optional<std::string>> GetFinalTuningParameters(
        const std::string& deviceNumber) override;
    StoreResult<bool> AddEvents(const std::vector<UnitEvent>& events) override;

    StoreResult<SchemaReport> Initialise() override;
    StoreResult<bool> PutUpgradeImage(const std::string& name, const Bytes& image) override;
    StoreResult<std::vector<ImageVersion>> ImageHistory(const std::string& name) override;
    StoreResult<std::vector<UnitEvent>> Events(const EventFilter& filter) override;
    StoreResult<bool> SetFinalTuning(const std::string& deviceNumber,
                                     const std::string& text) override;
    StoreResult<std::vector<StoredRecord>> Records() override;

  private:
    std::string path_;
};

}  // namespace factory
