#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/net/HttpClient.h"

namespace tavrill {

// Whether a host answers: the game asks before sending analytics or showing
// online features. Checks run in the background through the HttpClient; the
// flag of a host keeps its last answer until the next check completes.
class Connectivity : public EngineService {
public:
    enum class Reachability { Unknown, Reachable, Unreachable };
    static constexpr double kDefaultTimeout = 5.0;

    ~Connectivity() override;

    // Starts a check of the URL's host unless one is already running.
    void Check(const std::string& url, double timeout = kDefaultTimeout);
    Reachability State(const std::string& url) const;
    bool IsReachable(const std::string& url) const { return State(url) == Reachability::Reachable; }
    bool IsChecking(const std::string& url) const;

    // Raised on the main thread when a check completes: the URL and whether it is reachable.
    Event<const std::string&, bool> Checked;

private:
    struct Host {
        Reachability state = Reachability::Unknown;
        HttpClient::RequestId probe = 0;  // 0 when no check runs
    };
    std::unordered_map<std::string, Host> _hosts;
};

}  // namespace tavrill
