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

// StoredBefore: the same record was stored before (the header of employee, device number and
// upload time aside); Collision: the store holds a different record under the same device
// number (another unit's), kept and told as a collision event.
enum class UploadOutcome { StoredNow, StoredBefore, Collision };

// What the stations accept as a user program from the store: the boot loader's buffer.
constexpr std::size_t kLargestOrderedImage = 800000;

// The version of the store's tables this program reads and writes. 1: the record text, images
// and final-tuning texts; 2: schema_version, image history, unit events, the upload's columns.
constexpr int kSchemaVersion = 2;

// A finished module's parameter record and where it came from. The columns beside the record
// text say what the text does not: which firmware and tool made the unit.
struct ParameterUpload {
    std::string deviceNumber;       // UTF-8
    std::string employeeNumber;     // UTF-8; may be empty
    std::string uploadTime;         // "YYYY/MM/DD hh:mm:ss", local time of the station
    std::string station;            // the station's name (settings key `station`); may be empty
    std::string record;             // the record text, code page 936 bytes
    std::string bootVersion{};      // the module's boot loader; may be empty
    std::string hardwareVersion{};  // may be empty
    std::string moduleVersion{};    // the module's program version; may be empty
    std::string toolBuild{};        // the tool's version, "1.1.<build>"
    std::string verdicts{};         // the calibration's verification verdicts; may be empty
};

// One production step of a unit, as it happened.
struct UnitEvent {
    std::string deviceNumber;  // may be empty before the unit's number is known
    std::string time;          // "YYYY-MM-DD hh:mm:ss.mmm", the station's local time
    std::string station;
    std::string employeeNumber;
    std::string step;     // chain, download, power-cycle, restore, final-tuning, order, ...
    std::string outcome;  // started, done, failed, collision, ...
    std::string detail;   // UTF-8 text: what the step handled, or the box's text on failure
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
    // Adds the events in order, all or none.
    virtual StoreResult<bool> AddEvents(const std::vector<UnitEvent>& events) = 0;
};

// An uploaded record as the store keeps it.
struct StoredRecord {
    std::string deviceNumber;
    std::string employeeNumber;
    std::string uploadTime;
    std::string station;
    std::string record;  // code page 936 bytes
    std::string bootVersion{};
    std::string hardwareVersion{};
    std::string moduleVersion{};
    std::string toolBuild{};
    std::string verdicts{};
};

// One version of an image: the current one, or one an image added later under its name
// replaced.
struct ImageVersion {
    std::string sha256;  // of the bytes, lower-case hexadecimal
    std::size_t size = 0;
    std::string addedAt;  // "YYYY-MM-DD hh:mm:ss", UTC
    bool current = false;
};

// Which events to read: all when a field is empty.
struct EventFilter {
    std::string deviceNumber;
    std::string since;  // events at or after this time ("YYYY-MM-DD" or longer)
};

// What `init` found and did.
struct SchemaReport {
    int previousVersion = 0;           // 0: an empty store
    std::vector<std::string> created;  // the tables it created, in schema order
};

// The store's tables, in the order the schema creates them.
inline constexpr std::array<const char*, 6> kStoreTables = {"upgrade_images",   "final_tuning",
                                                            "uploaded_records", "schema_version",
                                                            "image_history",    "unit_events"};

// The store's administration (the raz6100-factorydb program, tests).
class FactoryStore : public FactoryService {
  public:
    // Brings the store to kSchemaVersion in place: creates the tables that are missing, adds the
    // columns a store of an earlier version lacks, keeping every row. A store of a later
    // version is refused.
    virtual StoreResult<SchemaReport> Initialise() = 0;
    // Makes `image` the current image `name`; the one it replaces stays in the history.
    virtual StoreResult<bool> PutUpgradeImage(const std::string& name, const Bytes& image) = 0;
    // Every version of the image `name`, oldest first, the current one last; none when unknown.
    virtual StoreResult<std::vector<ImageVersion>> ImageHistory(const std::string& name) = 0;
    // The events the filter lets through, in the order they were written.
    virtual StoreResult<std::vector<UnitEvent>> Events(const EventFilter& filter) = 0;
    // Sets the device's final-tuning text (UTF-8), replacing any earlier one.
    virtual StoreResult<bool> SetFinalTuning(const std::string& deviceNumber,
                                             const std::string& text) = 0;
    // Every uploaded record, oldest first.
    virtual StoreResult<std::vector<StoredRecord>> Records() = 0;
};

}  // namespace factory
