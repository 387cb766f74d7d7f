#pragma once
// Unit events that could not reach the store wait in a local spool file (beside the settings
// file), so that a store that cannot be reached never stops production; they go with the next
// call that reaches it. One event per line: a tag, a checksum and the seven fields, escaped. A
// damaged line (a crash mid-write, a full disk, an editor) is skipped and the good lines around
// it are kept.

#include <string>
#include <string_view>
#include <vector>

#include "factory/service/FactoryService.h"

namespace factory {

constexpr const char* kEventSpoolName = "unit-events.spool";
// A larger spool is not read whole: it holds at most this many bytes of events.
constexpr std::size_t kEventSpoolLimit = 16 * 1024 * 1024;

// The spool line of `event`, ending in '\n'.
std::string SpoolLine(const UnitEvent& event);

// The events of the good lines of `bytes`, in order; damaged lines are left out.
std::vector<UnitEvent> ReadSpool(std::string_view bytes);

// Adds `events` to the end of the spool at `spoolPath` (for a store that cannot even be
// opened); false when the spool cannot be written.
bool AddToSpool(const std::string& spoolPath, const std::vector<UnitEvent>& events);

// Sends the events waiting in the spool at `spoolPath`, then `events`, in one call of `store`;
// when the store answers, the spool is emptied, otherwise `events` are added to it. The
// store's answer (its error when it failed, even though the events are safe in the spool);
// a spool that cannot be written is an error too.
StoreResult<bool> SendOrSpool(FactoryService& store, const std::string& spoolPath,
                              const std::vector<UnitEvent>& events);

}  // namespace factory
