/*
 * Keeps one record per URL string and fills it from HttpClient probes, whose answers arrive in a
 * later poll. The destructor cancels probes still running, because their callbacks hold this
 * object.
 */
#include "engine/net/Connectivity.h"

namespace tavrill {

Connectivity::~Connectivity() {
    if (auto* client = Engine::Current().FindService<HttpClient>())
        for (auto& [url, host] : _hosts)
            if (host.probe) client->Cancel(host.probe);
}

void Connectivity::Check(const std::string& url, double timeout) {
    Host& host = _hosts[url];
    if (host.probe) return;
    host.probe = Engine::Current().Service<HttpClient>().Probe(url, timeout, [this, url](bool reachable) {
        Host& checked = _hosts[url];
        // Cleared before the event goes out, so a listener can start the next check of the same
        // URL.
        checked.probe = 0;
        checked.state = reachable ? Reachability::Reachable : Reachability::Unreachable;
        Checked.Raise(url, reachable);
    });
}

Connectivity::Reachability Connectivity::State(const std::string& url) const {
    auto it = _hosts.find(url);
    return it == _hosts.end() ? Reachability::Unknown : it->second.state;
}

bool Connectivity::IsChecking(const std::string& url) const {
    auto it = _hosts.find(url);
    return it != _hosts.end() && it->second.probe != 0;
}

}  // namespace tavrill
