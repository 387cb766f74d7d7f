#pragma once
// The per-user runtime folder the toolkit asks for: a session's login sets XDG_RUNTIME_DIR;
// a service, a container or a script's shell may not.

namespace qtview {

// When XDG_RUNTIME_DIR is not set, points it at /tmp/runtime-<user id>, created private (mode
// 0700) when missing, instead of letting the toolkit warn and fall back to a folder of its own.
// Leaves the variable alone when that folder belongs to someone else or is not private.
void EnsureRuntimeDirectory();

}  // namespace qtview
