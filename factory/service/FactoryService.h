#pragma once
// The factory database as the tool sees it: the three operations of the production line, and
// the administration the people who run the store need. A store answers each call with its
// result, "not found" where that can happen, or an error (store unreachable, schema missing,
// refused) that says what went wrong, so that callers can tell the user which it was. Every
// call opens and closes its own connection and gives up after a bounded wait.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace factory {

using Bytes = std::vector<std::uint8_t>;

// The value of a call, or `error` (not empty) when the store could not answer.
template <class T>
struct StoreResult {
    T value{};
    std::string error;
    bool Failed() const { return !error.empty(); }
};

enum class UploadOutcome { StoredNow, StoredBefore };

// A finished module's parameter record and where it came from.
struct ParameterUpload {
    std::string deviceNumber;    // UTF-8
    std::string employeeNumber;  // UTF-8; may be empty
    std::string uploadTime;      // "YYYY/MM/DD hh:mm:ss", local time of the station
    std::string station;         // the station's host name; may be empty
    std::string record;          // the record text, code page 936 bytes
};

class FactoryService {
  public:
    virtual ~FactoryService() = default;

    // Stores the record unless one for the same device number is stored already; a second
    // upload stores nothing and answers StoredBefore.
    virtual StoreResult<UploadOutcome> UploadParameters(const ParameterUpload& upload) = 0;
    // The image stored under `name` (compared exactly); nothing when there is none.
    virtual StoreResult<std::optional<Bytes>> GetUpgradeImage(const std::string& name) = 0;
    // The final-tuning line text (UTF-8) of the device; nothing when there is none.
    virtual StoreResult<std::optional<std::string>> GetFinalTuningParameters(
        const std::string& deviceNumber) = 0;
};

// An uploaded record as the store keeps it.
struct StoredRecord {
    std::string deviceNumber;
    std::string employeeNumber;
    std::string uploadTime;
    std::string station;
    std::string record;  // code page 936 bytes
};

// The store's tables, in the order the schema creates them.
inline constexpr std::array<const char*, 3> kStoreTables = {"upgrade_images", "final_tuning",
                                                            "uploaded_records"};

// The store's administration (the raz6100-factorydb program, tests).
class FactoryStore : public FactoryService {
  public:
    // Creates the tables that are missing and names them, in schema order (none when every
    // table was there); the operations above create them too on first use.
    virtual StoreResult<std::vector<std::string>> Initialise() = 0;
    // Adds the image `name`, or replaces the one stored under that name.
    virtual StoreResult<bool> PutUpgradeImage(const std::string& name, const Bytes& image) = 0;
    // Sets the device's final-tuning text (UTF-8), replacing any earlier one.
    virtual StoreResult<bool> SetFinalTuning(const std::string& deviceNumber,
                                             const std::string& text) = 0;
    // Every uploaded record, oldest first.
    virtual StoreResult<std::vector<StoredRecord>> Records() = 0;
};

}  // namespace factory
