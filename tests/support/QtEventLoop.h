#pragma once
// The QApplication of the Qt test programs (offscreen unless told otherwise) and bounded runs
// of its event loop in real time.

#include <chrono>
#include <functional>

namespace testsupport {

// Handles Qt events until `done` holds or `limit` of real time has passed; returns `done()`.
// `done` is looked at after every event and at least every 20 ms, so conditions set by other
// threads are seen without an event of their own. The limit only bounds a broken case.
bool SpinUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds{5000});

// Handles Qt events for `duration` of real time.
void SpinFor(std::chrono::milliseconds duration);

// Deletes the windows that were closed and are waiting for the event loop to go.
void DeleteClosedWindows();

}  // namespace testsupport
