#pragma once
// The tables of the line's shared store, brought to kSchemaVersion by `init` in one
// transaction, keeping every row.

#include "factory/postgres/PostgresConnection.h"

namespace factory {

// What it found and created; a database of a later version is refused (the connection says so).
SchemaReport UpgradePostgresSchema(PostgresConnection& connection);

}  // namespace factory
