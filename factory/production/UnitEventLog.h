#pragma once
// The unit events of the production chain on their way to the factory store. Each step is
// written as it happens; the store is called off the window's thread, one call at a time:
// events told while a call runs wait and go with the next. A store that cannot be reached
// keeps nothing back from production: its events wait in the spool file beside the settings
// file and go with the next call that reaches it, and no box is shown for them.

#include <string>
#include <vector>

#include "app/MainContext.h"
#include "factory/service/FactoryService.h"

namespace factory {

class UnitEventLog {
  public:
    // `context` must outlive this object.
    explicit UnitEventLog(app::MainContext& context);

    // Writes the step of the unit the window shows (its device number, the station, the order's
    // employee number and the time now).
    void Add(const char* step, const char* outcome, const std::string& detail);

  private:
    void Send();

    app::MainContext& context_;
    std::vector<UnitEvent> waiting_;
    bool sending_ = false;
};

// The spool file beside the settings file at `settingsPath`.
std::string EventSpoolPath(const std::string& settingsPath);

// "YYYY-MM-DD hh:mm:ss.mmm".
std::string EventTime(const platform::LocalTime& time);

}  // namespace factory
