/*
 * Runs SqlStore's statements on one libpq connection, with Exec being a Query whose rows are
 * dropped.
 */
#include "tools/analytics-server/PostgresStore.h"

#include <libpq-fe.h>

#include <cstdio>

namespace analytics_server {

PostgresStore::~PostgresStore() {
    if (_db) PQfinish(_db);
}

// libpq hands back a connection object even when connecting fails; it stays in _db so its message
// can be read and the destructor can free it. The SET quiets the notice that CREATE TABLE IF NOT
// EXISTS gives for a table already there.
bool PostgresStore::Connect(std::string& error) {
    _db = PQconnectdb(_connection.c_str());
    if (PQstatus(_db) != CONNECTION_OK) {
        error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(_db);
        return false;
    }
    return Exec("SET client_min_messages TO WARNING", {});
}

std::optional<SqlRows> PostgresStore::Query(const std::string& sql, const SqlParams& params) {
    std::vector<const char*> values;
    // A null pointer is how libpq takes SQL NULL. The others point into params, which outlives the
    // call.
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    PGresult* result =
        PQexecParams(_db, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "analytics-server: %s", PQresultErrorMessage(result));
        PQclear(result);
        return std::nullopt;
    }
    SqlRows rows;
    for (int r = 0; r < PQntuples(result); ++r) {
        std::vector<std::string> row;
        // PQgetvalue gives an empty string for NULL, so rows cannot tell the two apart.
        for (int c = 0; c < PQnfields(result); ++c) row.emplace_back(PQgetvalue(result, r, c));
        rows.push_back(std::move(row));
    }
    PQclear(result);
    return rows;
}

bool PostgresStore::Exec(const std::string& sql, const SqlParams& params) { return Query(sql, params).has_value(); }

}  // namespace analytics_server
