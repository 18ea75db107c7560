/*
 * Keeps users and their requests in two tables and sums them up, leaving the connection and the
 * running of statements to a subclass. Public methods that touch the database lock _mutex and then
 * call private helpers, which expect it to be held; as the mutex is not recursive, a public method
 * must not call another one that locks. Open has to succeed before the rest is used. Parameters
 * and results travel as text, with nullopt for NULL.
 */
#include "tools/analytics-server/SqlStore.h"

#include <ctime>

namespace analytics_server {
namespace {

std::optional<std::string> Text(const std::optional<int>& v) {
    return v ? std::optional<std::string>(std::to_string(*v)) : std::nullopt;
}
std::optional<std::string> Text(const std::optional<std::int64_t>& v) {
    return v ? std::optional<std::string>(std::to_string(*v)) : std::nullopt;
}
// The column is an INTEGER, so a win is written as 1 and a loss as 0, which lets SUM count the
// wins.
std::optional<std::string> Text(const std::optional<bool>& v) {
    return v ? std::optional<std::string>(*v ? "1" : "0") : std::nullopt;
}

}  // namespace

// Cuts the time down to its UTC hour: 1767229230 is 2026-01-01 01:00:30 and gives "2026-01-01
// 01:00". Storing this text lets both databases group by hour without date functions of their own.
std::string SqlStore::HourOf(std::int64_t utcSeconds) {
    const std::time_t time = static_cast<std::time_t>(utcSeconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:00", &parts);
    return text;
}

bool SqlStore::Open(std::string& error) {
    std::lock_guard lock(_mutex);
    if (!Connect(error)) return false;
    const bool created =
        Exec(
            "CREATE TABLE IF NOT EXISTS users (user_id TEXT PRIMARY KEY, nickname TEXT NOT NULL, "
            "country TEXT NOT NULL DEFAULT '', ab_group INTEGER NOT NULL, version INTEGER NOT NULL, "
            "registered_at BIGINT NOT NULL)",
            {}) &&
        Exec("CREATE TABLE IF NOT EXISTS requests (id " + AutoIdColumn() +
                 ", kind TEXT NOT NULL, user_id TEXT NOT NULL, received_at BIGINT NOT NULL, "
                 "received_hour TEXT NOT NULL, level INTEGER, level_success INTEGER, revenue_micros BIGINT, "
                 "body TEXT NOT NULL)",
             {});
    if (!created) error = "cannot create the tables";
    return created;
}

// The caller holds _mutex throughout, as another thread's statement on the shared connection would
// otherwise join this transaction. A failure in work or in COMMIT ends in ROLLBACK, so the
// connection is not left inside an open transaction.
bool SqlStore::InTransaction(const std::function<bool()>& work) {
    if (!Exec("BEGIN", {})) return false;
    if (work() && Exec("COMMIT", {})) return true;
    Exec("ROLLBACK", {});
    return false;
}

bool SqlStore::InsertRequest(const StoredRequest& r) {
    return Exec(
        "INSERT INTO requests (kind, user_id, received_at, received_hour, level, level_success, revenue_micros, body) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
        {r.kind, r.userId, std::to_string(r.receivedAt), HourOf(r.receivedAt), Text(r.level), Text(r.levelSuccess),
         Text(r.revenueMicros), r.body});
}

bool SqlStore::RegisterUser(const std::string& userId, const std::string& nickname, int abGroup, int version,
                            const StoredRequest& request) {
    std::lock_guard lock(_mutex);
    return InTransaction([&] {
        return Exec(
                   "INSERT INTO users (user_id, nickname, ab_group, version, registered_at) VALUES ($1, $2, $3, $4, "
                   "$5)",
                   {userId, nickname, std::to_string(abGroup), std::to_string(version),
                    std::to_string(request.receivedAt)}) &&
               InsertRequest(request);
    });
}

bool SqlStore::AddRequest(const StoredRequest& request) {
    std::lock_guard lock(_mutex);
    return InsertRequest(request);
}

// A failed query and an empty result both give 0. The first column must hold a number, because
// std::stoll throws on the empty text that stands for NULL.
std::int64_t SqlStore::Count(const std::string& sql, const SqlParams& params) {
    auto rows = Query(sql, params);
    if (!rows || rows->empty() || rows->front().empty()) return 0;
    return std::stoll(rows->front().front());
}

bool SqlStore::HasUser(const std::string& userId) {
    std::lock_guard lock(_mutex);
    return Count("SELECT COUNT(*) FROM users WHERE user_id = $1", {userId}) > 0;
}

bool SqlStore::UpdateUser(const char* column, const std::string& userId, const std::string& value,
                          const StoredRequest& request) {
    std::lock_guard lock(_mutex);
    // An UPDATE that matches no row still succeeds, so without this check an unknown user would
    // get a stored request and true. HasUser cannot be used here, as it would lock _mutex a second
    // time.
    if (Count("SELECT COUNT(*) FROM users WHERE user_id = $1", {userId}) == 0) return false;
    return InTransaction([&] {
        // A column name cannot be a bound parameter, so it is pasted into the SQL; it must stay a
        // literal, as in SetNickname and SetCountry.
        return Exec(std::string("UPDATE users SET ") + column + " = $1 WHERE user_id = $2", {value, userId}) &&
               InsertRequest(request);
    });
}

bool SqlStore::SetNickname(const std::string& userId, const std::string& nickname, const StoredRequest& request) {
    return UpdateUser("nickname", userId, nickname, request);
}

bool SqlStore::SetCountry(const std::string& userId, const std::string& country, const StoredRequest& request) {
    return UpdateUser("country", userId, country, request);
}

std::int64_t SqlStore::RequestCount() {
    std::lock_guard lock(_mutex);
    return Count("SELECT COUNT(*) FROM requests", {});
}

Summary SqlStore::Summarize() {
    // One lock spans all the queries, so no call from another thread can change the totals halfway
    // through.
    std::lock_guard lock(_mutex);
    Summary summary;
    summary.registeredUsers = Count("SELECT COUNT(*) FROM users", {});
    // The hours are zero-padded from year to hour, so sorting them as text is sorting them by
    // time.
    if (auto rows = Query("SELECT received_hour, COUNT(*) FROM requests WHERE kind = 'time-event' "
                          "GROUP BY received_hour ORDER BY received_hour",
                          {}))
        for (const auto& row : *rows) summary.heartbeatsPerHour.emplace_back(row[0], std::stoll(row[1]));
    if (auto rows = Query("SELECT level, SUM(level_success), COUNT(*) FROM requests WHERE kind = 'level-event' "
                          "GROUP BY level ORDER BY level",
                          {}))
        for (const auto& row : *rows) {
            // Two requests for level 6, one won and one lost, give SUM 1 and COUNT 2, hence 1 win
            // and 2 - 1 = 1 loss. This needs level and level_success set in every level-event row,
            // as the server's handler does.
            const std::int64_t wins = std::stoll(row[1]);
            summary.levelResults.push_back({std::stoi(row[0]), wins, std::stoll(row[2]) - wins});
        }
    summary.rewardedAds = Count("SELECT COUNT(*) FROM requests WHERE kind = 'rewarded'", {});
    // SUM over no rows is NULL, which Count could not parse; COALESCE turns it into 0.
    summary.revenueMicros = Count("SELECT COALESCE(SUM(revenue_micros), 0) FROM requests WHERE kind = 'rewarded'", {});
    return summary;
}

}  // namespace analytics_server
