// Kills the headless bot with SIGKILL at random moments and checks, after each
// kill, that the save opens, passes PRAGMA integrity_check, holds JSON that
// parses, and that no progress went back. It also measures how far behind the
// disk was at the kill, in game seconds, from the game's own log lines: the
// store logs the game time of every write and of the first change after one,
// and the game the first change of the hero's stock since it was last stored.
// The run fails when, at the 95th percentile of kills, the oldest change a
// kill lost (held by the store or the hero but not yet on disk) was 12 game
// seconds old or more.
//
// Trials run in chains, each chain on its own data folder: every trial starts
// the game on what the previous kill left. Chain n first plays n * --warmup
// game seconds with a clean exit, so that the chains cover later stages of
// the planet. Trials play in real time (the game paces itself when it has no
// --seconds limit), so game time at the kill is wall time since the game
// started, calibrated on the logged game times.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

namespace {

struct Options {
    std::string game = "build/app/tavrill";
    int trials = 50;
    int chains = 5;
    double minKill = 1.0;  // wall seconds after the start
    double maxKill = 40.0;
    double warmup = 150.0;  // game seconds of clean play per chain index
    double maxLag = 12.0;   // the p95 of game seconds the disk was behind must stay under this
    unsigned seed = 1;
    std::string workDir;
    bool keep = false;
};

// What the game's log said about its writes, with the wall time each line arrived.
struct WriteLog {
    std::optional<double> offset;        // min over timed lines of (arrival wall time - logged game time)
    double lastWrite = 0.0;              // game time of the last write; 0 until one was seen
    std::optional<double> unsavedSince;  // the store holds changes not yet written since then
    std::optional<double> stockSince;    // the hero's stock changed since then and is not yet written
    bool stockStored = false;            // the stock is in the store, on disk with the next write
    int writes = 0;
    std::vector<std::string> problems;  // warning and error lines
};

std::optional<double> TimeAfter(const std::string& line, const char* prefix) {
    if (line.rfind(prefix, 0) != 0) return std::nullopt;
    const std::size_t at = line.rfind(' ');
    return std::stod(line.substr(at + 1));
}

// A warning or error about the save: the store's own lines, or a stored record the game could not trust.
bool IsSaveProblem(const std::string& line) {
    const bool tagged = line.find("warning") != std::string::npos || line.find("error") != std::string::npos;
    return (tagged && line.find("prefs:") != std::string::npos) || line.find("The stored '") != std::string::npos;
}

void ReadLine(const std::string& line, double arrival, bool timely, WriteLog& log) {
    std::optional<double> time;
    if ((time = TimeAfter(line, "prefs: unsaved changes since game time "))) {
        if (!log.unsavedSince) log.unsavedSince = time;
    } else if ((time = TimeAfter(line, "Hero stock changed since game time "))) {
        if (!log.stockSince) log.stockSince = time;
    } else if (line == "Hero stock stored") {
        log.stockStored = log.stockSince.has_value();
    } else if (line.rfind("prefs: wrote ", 0) == 0 && (time = TimeAfter(line, "prefs: wrote "))) {
        log.lastWrite = *time;
        log.unsavedSince.reset();
        if (log.stockStored) log.stockSince.reset();
        log.stockStored = false;
        ++log.writes;
    } else if (IsSaveProblem(line)) {
        log.problems.push_back(line);
    }
    if (time && timely) log.offset = std::min(log.offset.value_or(1e18), arrival - *time);
}

// A child process with its stdout and stderr piped back.
class Game {
public:
    Game(const Options& options, const std::vector<std::string>& args) {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) return;
        _start = Clock::now();
        _pid = fork();
        if (_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(options.game.c_str()));
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(options.game.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        _out = out[0];
        _err = err[0];
    }
    ~Game() {
        if (_out >= 0) close(_out);
        if (_err >= 0) close(_err);
    }
    bool Started() const { return _pid > 0; }
    double Elapsed() const { return std::chrono::duration<double>(Clock::now() - _start).count(); }

    // Reads what arrives until `seconds` after the start (or the end of the
    // game); false when the game ended first.
    bool ReadUntil(double seconds, WriteLog& log) {
        while (Elapsed() < seconds) {
            pollfd fds[2] = {{_out, POLLIN, 0}, {_err, POLLIN, 0}};
            const int wait = std::max(0, static_cast<int>((seconds - Elapsed()) * 1000.0));
            if (poll(fds, 2, std::min(wait, 20)) < 0) return false;
            bool open = false;
            if (fds[0].revents) open |= Drain(_out, _outBuffer, log, true);
            if (fds[1].revents) open |= Drain(_err, _errBuffer, log, true);
            if (!open && (fds[0].revents & POLLHUP)) return false;
        }
        return true;
    }
    // SIGKILL, then what the game had written before it died. True when the signal killed it.
    bool Kill(WriteLog& log) {
        kill(_pid, SIGKILL);
        return Reap(log) == SIGKILL;
    }
    // Waits for a clean end; its exit status, or -1.
    int Wait(WriteLog& log) {
        const int signal = Reap(log);
        return signal == 0 ? _status : -1;
    }
    const std::string& Errors() const { return _errText; }

private:
    int Reap(WriteLog& log) {
        while (Drain(_out, _outBuffer, log, false)) {
        }
        while (Drain(_err, _errBuffer, log, false)) {
        }
        int status = 0;
        waitpid(_pid, &status, 0);
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    bool Drain(int fd, std::string& buffer, WriteLog& log, bool timely) {
        char chunk[65536];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        const double arrival = Elapsed();
        buffer.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t end; (end = buffer.find('\n')) != std::string::npos;) {
            const std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            if (fd == _err) {
                if (IsSaveProblem(line)) log.problems.push_back(line);
                _errText += line + "\n";
            } else {
                ReadLine(line, arrival, timely, log);
            }
        }
        return true;
    }

    pid_t _pid = -1;
    int _out = -1, _err = -1;
    int _status = -1;
    Clock::time_point _start;
    std::string _outBuffer, _errBuffer, _errText;
};

// What the save holds, read from a copy so that the next start still meets
// the files exactly as the kill left them.
struct Save {
    std::string error;  // empty when the store is sound
    Json user, episodes;
};

Save ReadSave(const fs::path& dataDir, const fs::path& scratch) {
    Save save;
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path store = dataDir / "prefs.sqlite";
    for (const auto& entry : fs::directory_iterator(dataDir))
        if (entry.path().filename().string().find("unreadable") != std::string::npos) {
            save.error = "was kept aside as " + entry.path().filename().string();
            return save;
        }
    if (!fs::exists(store)) {
        save.error = "no store";
        return save;
    }
    fs::copy_file(store, scratch / "prefs.sqlite");
    if (fs::exists(dataDir / "prefs.sqlite-wal"))
        fs::copy_file(dataDir / "prefs.sqlite-wal", scratch / "prefs.sqlite-wal");
    sqlite3* db = nullptr;
    if (sqlite3_open((scratch / "prefs.sqlite").c_str(), &db) != SQLITE_OK) {
        save.error = "does not open";
        sqlite3_close(db);
        return save;
    }
    std::map<std::string, std::string> rows;
    std::string integrity;
    auto collect = [](void* target, int, char** values, char**) {
        *static_cast<std::string*>(target) += values[0] ? values[0] : "";
        return 0;
    };
    if (sqlite3_exec(db, "PRAGMA integrity_check", collect, &integrity, nullptr) != SQLITE_OK || integrity != "ok")
        save.error = "integrity_check: " + integrity;
    sqlite3_stmt* select = nullptr;
    if (save.error.empty() &&
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            rows[key ? key : ""] = value ? value : "";
        }
    } else if (save.error.empty()) {
        save.error = std::string("no prefs table: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    if (!save.error.empty()) return save;
    for (const auto& [key, value] : rows) {
        if (key.find("_unreadable") != std::string::npos) save.error = "a record was kept aside as " + key;
        if ((key == "current_user" || key == "episodes" || key == "settings") && !Json::accept(value))
            save.error = key + " is not JSON";
    }
    const std::string hash = rows.count("current_user_hash") ? rows["current_user_hash"] : "";
    if (rows.count("current_user") &&
        (hash.size() != 64 || hash.find_first_not_of("0123456789abcdef") != std::string::npos))
        save.error = "current_user_hash is not a digest";
    if (save.error.empty() && rows.count("current_user")) save.user = Json::parse(rows["current_user"]);
    if (save.error.empty() && rows.count("episodes")) save.episodes = Json::parse(rows["episodes"]);
    return save;
}

// Progress that may only grow: open lands, payments of unlock events, skills, sessions.
struct Progress {
    std::set<int> lands;
    std::map<int, std::vector<int>> events;  // id -> paid gold, stone, wood, key, unlocked
    std::map<std::string, int> counters;
    int unlocked = 0;
};

Progress ProgressOf(const Save& save) {
    Progress p;
    for (const char* field :
         {"SessionCount", "StoneMiningLevel", "WoodCuttingLevel", "StrengthLevel", "AgilityLevel", "PowerLevel"})
        if (save.user.is_object() && save.user.contains(field)) p.counters[field] = save.user[field].get<int>();
    if (save.episodes.is_object())
        for (const Json& episode : save.episodes.value("Episodes", Json::array())) {
            for (const Json& land : episode.value("UnlockedLands", Json::array())) p.lands.insert(land.get<int>());
            for (const Json& e : episode.value("UnlockEvents", Json::array())) {
                const bool unlocked = e.value("Unlocked", false);
                p.events[e.value("Id", -1)] = {e.value("PaidGold", 0), e.value("PaidStone", 0), e.value("PaidWood", 0),
                                               e.value("PaidKey", 0), unlocked ? 1 : 0};
                p.unlocked += unlocked ? 1 : 0;
            }
        }
    return p;
}

std::string WentBack(const Progress& before, const Progress& after) {
    for (int land : before.lands)
        if (!after.lands.count(land)) return "land " + std::to_string(land) + " closed again";
    for (const auto& [id, paid] : before.events) {
        auto it = after.events.find(id);
        if (it == after.events.end()) return "unlock event " + std::to_string(id) + " forgotten";
        for (std::size_t i = 0; i < paid.size(); ++i)
            if (it->second[i] < paid[i]) return "unlock event " + std::to_string(id) + " paid less";
    }
    for (const auto& [field, value] : before.counters)
        if (after.counters.count(field) && after.counters.at(field) < value)
            return field + " went from " + std::to_string(value) + " to " + std::to_string(after.counters.at(field));
    return {};
}

struct Trial {
    int chain = 0, index = 0;
    double killWall = 0.0;
    std::optional<double> killGameTime, sinceWrite, unsavedAge;
    bool planetUnfinished = true;
    std::string failure;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

int EventCount(const Options& options, const fs::path& dir) {
    fs::remove_all(dir);
    WriteLog log;
    Game game(options, {"--headless", "--seconds", "3", "--data-dir", (dir / "data").string(), "--report",
                        (dir / "report.json").string()});
    if (!game.Started() || game.Wait(log) != 0) return -1;
    std::ifstream in(dir / "report.json");
    const Json report = Json::parse(in, nullptr, false);
    return report.is_discarded() ? -1 : static_cast<int>(report.value("unlockEvents", Json::array()).size());
}

std::vector<Trial> RunChain(const Options& options, int chain, int trials, int events, std::mutex& printLock) {
    std::vector<Trial> results;
    std::mt19937 random(options.seed * 7919u + static_cast<unsigned>(chain));
    std::uniform_real_distribution<double> killAt(options.minKill, options.maxKill);
    const fs::path root = fs::path(options.workDir) / ("chain" + std::to_string(chain));
    const fs::path data = root / "data";
    fs::remove_all(root);
    fs::create_directories(data);
    const std::string seed = std::to_string(options.seed * 1000u + static_cast<unsigned>(chain));
    auto report = [&](const Trial& t) {
        std::lock_guard<std::mutex> lock(printLock);
        std::printf("chain %d trial %2d: killed at %5.2f s", t.chain, t.index, t.killWall);
        if (t.sinceWrite)
            std::printf(", game time %7.2f, since last write %5.2f, oldest lost change %5.2f%s", *t.killGameTime,
                        *t.sinceWrite, *t.unsavedAge, t.planetUnfinished ? "" : " (planet finished)");
        if (!t.failure.empty()) std::printf("  FAILED: %s", t.failure.c_str());
        std::printf("\n");
        std::fflush(stdout);
    };
    if (chain > 0 && options.warmup > 0) {
        WriteLog log;
        Game game(options, {"--headless", "--autoplay", "--seed", seed, "--data-dir", data.string(), "--seconds",
                            std::to_string(options.warmup * chain)});
        if (game.Wait(log) != 0 || !log.problems.empty()) {
            Trial t{chain, 0, 0.0, {}, {}, {}, true, "the warm-up run failed: " + game.Errors()};
            report(t);
            results.push_back(t);
            return results;
        }
    }
    Progress before = ProgressOf(ReadSave(data, root / "inspect"));
    for (int i = 1; i <= trials; ++i) {
        Trial t;
        t.chain = chain;
        t.index = i;
        t.killWall = killAt(random);
        WriteLog log;
        Game game(options, {"--headless", "--autoplay", "--log", "--seed", seed + std::to_string(i), "--data-dir",
                            data.string()});
        if (!game.Started()) {
            t.failure = "the game did not start";
        } else if (!game.ReadUntil(t.killWall, log)) {
            t.failure = "the game ended before it was killed: " + game.Errors();
            WriteLog ignored;
            game.Wait(ignored);
        } else {
            const double wall = game.Elapsed();
            if (!game.Kill(log)) t.failure = "SIGKILL did not end the game";
            if (log.offset) {
                t.killGameTime = wall - *log.offset;
                t.sinceWrite = *t.killGameTime - log.lastWrite;
                const double oldest = std::min(log.unsavedSince.value_or(1e18), log.stockSince.value_or(1e18));
                t.unsavedAge = oldest < 1e18 ? *t.killGameTime - oldest : 0.0;
            }
        }
        if (t.failure.empty() && !log.problems.empty()) t.failure = "the game said: " + log.problems.front();
        const Save save = ReadSave(data, root / "inspect");
        if (t.failure.empty() && !save.error.empty()) t.failure = "the save " + save.error;
        if (t.failure.empty()) {
            const Progress after = ProgressOf(save);
            const std::string back = WentBack(before, after);
            if (!back.empty()) t.failure = "progress went back: " + back;
            t.planetUnfinished = events <= 0 || after.unlocked < events;
            before = after;
        }
        report(t);
        results.push_back(t);
    }
    // The last kill's save must start the game as cleanly as any.
    WriteLog log;
    Game last(options, {"--headless", "--seconds", "2", "--log", "--data-dir", data.string()});
    const int status = last.Wait(log);
    if (status != 0 || !log.problems.empty()) {
        Trial t{chain, trials + 1,
                0.0,   {},
                {},    {},
                true,  "the last save did not start cleanly: " + (log.problems.empty() ? "" : log.problems.front())};
        report(t);
        results.push_back(t);
    } else if (!WentBack(before, ProgressOf(ReadSave(data, root / "inspect"))).empty()) {
        Trial t{chain, trials + 1, 0.0, {}, {}, {}, true, "the last start moved progress back"};
        report(t);
        results.push_back(t);
    }
    return results;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* value = nullptr;
        if (arg == "--keep") {
            options.keep = true;
            continue;
        }
        if (!(value = next())) return false;
        if (arg == "--game")
            options.game = value;
        else if (arg == "--trials")
            options.trials = std::atoi(value);
        else if (arg == "--chains")
            options.chains = std::atoi(value);
        else if (arg == "--min-kill")
            options.minKill = std::atof(value);
        else if (arg == "--max-kill")
            options.maxKill = std::atof(value);
        else if (arg == "--warmup")
            options.warmup = std::atof(value);
        else if (arg == "--max-lag")
            options.maxLag = std::atof(value);
        else if (arg == "--seed")
            options.seed = static_cast<unsigned>(std::atoi(value));
        else if (arg == "--work-dir")
            options.workDir = value;
        else
            return false;
    }
    return options.trials > 0 && options.chains > 0 && options.minKill > 0 && options.maxKill >= options.minKill;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: kill_test [--game PATH] [--trials N] [--chains N] [--min-kill S] [--max-kill S] "
                     "[--warmup S] [--max-lag S] [--seed N] [--work-dir DIR] [--keep]\n");
        return 2;
    }
    if (options.workDir.empty())
        options.workDir = (fs::temp_directory_path() / ("tavrill-kill-test-" + std::to_string(getpid()))).string();
    options.chains = std::min(options.chains, options.trials);
    const int events = EventCount(options, fs::path(options.workDir) / "probe");
    if (events < 0) {
        std::fprintf(stderr, "kill_test: %s did not run\n", options.game.c_str());
        return 2;
    }
    std::printf("kill test: %d trials in %d chains, kills at %.1f to %.1f s, planet of %d unlock events\n",
                options.trials, options.chains, options.minKill, options.maxKill, events);
    std::mutex printLock;
    std::vector<std::vector<Trial>> perChain(static_cast<std::size_t>(options.chains));
    std::vector<std::thread> threads;
    for (int c = 0; c < options.chains; ++c) {
        const int trials = options.trials / options.chains + (c < options.trials % options.chains ? 1 : 0);
        threads.emplace_back([&, c, trials] {
            perChain[static_cast<std::size_t>(c)] = RunChain(options, c, trials, events, printLock);
        });
    }
    for (std::thread& t : threads) t.join();

    int failures = 0, measured = 0, kills = 0;
    // What a kill lost is measured from the oldest change not yet on disk. The
    // time since the last write is shown too, but it also grows while nothing
    // changes (a hero idling by a gate), when there is nothing to write or lose.
    std::vector<double> sinceWrite, unsaved;
    for (const auto& chain : perChain)
        for (const Trial& t : chain) {
            failures += t.failure.empty() ? 0 : 1;
            kills += t.killWall > 0 ? 1 : 0;
            if (!t.sinceWrite || !t.planetUnfinished) continue;
            ++measured;
            sinceWrite.push_back(*t.sinceWrite);
            unsaved.push_back(*t.unsavedAge);
        }
    auto line = [](const char* what, const std::vector<double>& values) {
        std::printf("%-50s median %6.2f, p95 %6.2f, max %6.2f\n", what, Percentile(values, 0.5),
                    Percentile(values, 0.95), Percentile(values, 1.0));
    };
    std::printf("\n%d kills, %d failures; %d kills measured while the planet was unfinished\n", kills, failures,
                measured);
    line("game seconds since the last write:", sinceWrite);
    line("game seconds since the oldest change a kill lost:", unsaved);
    const bool lagOk = Percentile(unsaved, 0.95) < options.maxLag;
    if (!lagOk) std::printf("the disk was %.1f s or more behind at the 95th percentile\n", options.maxLag);
    if (!options.keep) {
        std::error_code ignored;
        fs::remove_all(options.workDir, ignored);
    }
    return failures == 0 && lagOk ? 0 : 1;
}
