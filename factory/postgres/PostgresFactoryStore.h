#pragma once
// The factory database a production line's stations share: a PostgreSQL server named by a
// connection URI. Each call connects, runs its parameterised statements and disconnects. A
// dead network costs a call at most kConnectTimeoutSeconds to connect and kStatementTimeoutMs
// per statement (keep-alive probes notice a peer that vanished mid-call). The tables are created
// by Initialise (`raz6100-factorydb --db URI init`), not by the stations, whose login needs no
// right to create tables; a call on a server without them, or with tables of an older schema
// version, fails with that reason. Messages
// never show the URI's password.

#include <string>

#include "factory/service/FactoryService.h"

namespace factory {

class PostgresFactoryStore final : public FactoryStore {
  public:
    static constexpr int kConnectTimeoutSeconds = 5;
    static constexpr int kStatementTimeoutMs = 10000;

    // `uri`: "postgresql://" or "postgres://", handed to libpq as it stands.
    explicit PostgresFactoryStore(std::string uri) : uri_(std::move(uri)) {}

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
    std::string uri_;
};

}  // namespace factory
