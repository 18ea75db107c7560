/*
 * Declares the SQLite-backed store; callers go through the public methods of SqlStore, which take
 * the lock before reaching these overrides.
 */
#pragma once
#include <string>

#include "tools/analytics-server/SqlStore.h"

// Declared here so that users of this header need no sqlite3.h.
struct sqlite3;

namespace analytics_server {

// One SQLite file in WAL mode.
class SqliteStore : public SqlStore {
public:
    explicit SqliteStore(std::string path) : _path(std::move(path)) {}
    ~SqliteStore() override;

protected:
    bool Connect(std::string& error) override;
    std::string AutoIdColumn() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
    bool Exec(const std::string& sql, const SqlParams& params) override;
    std::optional<SqlRows> Query(const std::string& sql, const SqlParams& params) override;

private:
    std::string _path;
    // Owned; null until Connect runs.
    sqlite3* _db = nullptr;
};

}  // namespace analytics_server
