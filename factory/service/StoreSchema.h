#pragma once
// What both stores add to a store of schema version 1 when `init` upgrades it: the columns of
// tables that version already had. Tables it lacked are created whole.

namespace factory {

struct AddedColumn {
    const char* table;
    const char* column;
};

// Each is "TEXT NOT NULL DEFAULT ''": a row stored before the upgrade reads as "not recorded".
inline constexpr AddedColumn kAddedColumns[] = {
    {"upgrade_images", "sha256"},
    {"uploaded_records", "boot_version"},
    {"uploaded_records", "hardware_version"},
    {"uploaded_records", "module_version"},
    {"uploaded_records", "tool_build"},
    {"uploaded_records", "verdicts"},
};

}  // namespace factory
