/*
 * Declares the libpq-backed store; callers go through the public methods of SqlStore, which take
 * the lock before reaching these overrides.
 */
#pragma once
#include <string>

#include "tools/analytics-server/SqlStore.h"

// Declared here so that users of this header need no libpq headers.
struct pg_conn;

namespace analytics_server {

// A PostgreSQL database given by a libpq connection string or URL.
class PostgresStore : public SqlStore {
public:
    explicit PostgresStore(std::string connection) : _connection(std::move(connection)) {}
    ~PostgresStore() override;

protected:
    bool Connect(std::string& error) override;
    std::string AutoIdColumn() const override { return "BIGSERIAL PRIMARY KEY"; }
    bool Exec(const std::string& sql, const SqlParams& params) override;
    std::optional<SqlRows> Query(const std::string& sql, const SqlParams& params) override;

private:
    std::string _connection;
    // Owned; null until Connect runs.
    pg_conn* _db = nullptr;
};

}  // namespace analytics_server
