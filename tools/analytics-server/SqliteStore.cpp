/*
 * Runs SqlStore's statements on one SQLite handle, with Exec being a Query whose rows are dropped.
 */
#include "tools/analytics-server/SqliteStore.h"

#include <sqlite3.h>

#include <cstdio>

namespace analytics_server {

SqliteStore::~SqliteStore() {
    if (_db) sqlite3_close(_db);
}

bool SqliteStore::Connect(std::string& error) {
    // A failed open usually still leaves a handle, which supplies the message here and is closed
    // by the destructor.
    if (sqlite3_open(_path.c_str(), &_db) != SQLITE_OK) {
        error = "cannot open " + _path + ": " + (_db ? sqlite3_errmsg(_db) : "out of memory");
        return false;
    }
    // Waits up to 5000 ms for a lock held by another connection to the file before a statement
    // fails.
    sqlite3_busy_timeout(_db, 5000);
    return Exec("PRAGMA journal_mode=WAL", {}) && Exec("PRAGMA synchronous=NORMAL", {});
}

std::optional<SqlRows> SqliteStore::Query(const std::string& sql, const SqlParams& params) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "analytics-server: %s\n", sqlite3_errmsg(_db));
        return std::nullopt;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite counts parameters from 1 and takes $1 as a name, numbering names by first
        // appearance. Statements must therefore mention $1, $2 and so on in rising order for value
        // i to land in its place.
        const int index = static_cast<int>(i + 1);
        if (params[i])
            sqlite3_bind_text(statement, index, params[i]->c_str(), static_cast<int>(params[i]->size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(statement, index);
    }
    SqlRows rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            // The pointer is good only until the next step, so the text is copied. NULL becomes an
            // empty string, as in PostgresStore.
            const unsigned char* text = sqlite3_column_text(statement, c);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    const bool ok = step == SQLITE_DONE;
    // The message is read before finalizing, and the statement is finalized on success and failure
    // alike.
    if (!ok) std::fprintf(stderr, "analytics-server: %s\n", sqlite3_errmsg(_db));
    sqlite3_finalize(statement);
    if (!ok) return std::nullopt;
    return rows;
}

bool SqliteStore::Exec(const std::string& sql, const SqlParams& params) { return Query(sql, params).has_value(); }

}  // namespace analytics_server
