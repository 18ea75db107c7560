#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace analytics_server {

// One received request as it is kept. Revenue is held in micro-dollars so
// sums are exact in every store.
struct StoredRequest {
    std::string kind;  // the path's last part: register, time-event, ...
    std::string userId;
    std::int64_t receivedAt = 0;  // UTC seconds
    std::optional<int> level;
    std::optional<bool> levelSuccess;
    std::optional<std::int64_t> revenueMicros;
    std::string body;
};

struct LevelResult {
    int level = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
    bool operator==(const LevelResult&) const = default;
};

// What the summary page shows.
struct Summary {
    std::int64_t registeredUsers = 0;
    std::vector<std::pair<std::string, std::int64_t>> heartbeatsPerHour;  // "YYYY-MM-DD HH:00" UTC, oldest first
    std::vector<LevelResult> levelResults;                                // by level
    std::int64_t rewardedAds = 0;
    std::int64_t revenueMicros = 0;
    bool operator==(const Summary&) const = default;
};

using SqlParams = std::vector<std::optional<std::string>>;  // nullopt is SQL NULL
using SqlRows = std::vector<std::vector<std::string>>;

// The server's storage, the same SQL over SQLite or PostgreSQL. Statements
// use $1, $2, ... placeholders, which both understand. Calls are serialised:
// the HTTP threads share one connection.
class SqlStore {
public:
    virtual ~SqlStore() = default;

    // Creates the tables when they are missing.
    bool Open(std::string& error);
    // The new user and its registration request, both or neither.
    bool RegisterUser(const std::string& userId, const std::string& nickname, int abGroup, int version,
                      const StoredRequest& request);
    bool AddRequest(const StoredRequest& request);
    bool HasUser(const std::string& userId);
    // False when the user is unknown.
    bool SetNickname(const std::string& userId, const std::string& nickname, const StoredRequest& request);
    bool SetCountry(const std::string& userId, const std::string& country, const StoredRequest& request);
    std::int64_t RequestCount();
    Summary Summarize();

    static std::string HourOf(std::int64_t utcSeconds);

protected:
    virtual bool Connect(std::string& error) = 0;
    virtual std::string AutoIdColumn() const = 0;  // an integer key the store numbers itself
    virtual bool Exec(const std::string& sql, const SqlParams& params) = 0;
    virtual std::optional<SqlRows> Query(const std::string& sql, const SqlParams& params) = 0;

private:
    bool InsertRequest(const StoredRequest& request);
    bool UpdateUser(const char* column, const std::string& userId, const std::string& value,
                    const StoredRequest& request);
    bool InTransaction(const std::function<bool()>& work);
    std::int64_t Count(const std::string& sql, const SqlParams& params);

    std::mutex _mutex;
};

}  // namespace analytics_server
