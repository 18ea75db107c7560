/*
 * Turns a clip's JSON into an AnimClip and samples its curves. ReadAnimClip walks the object key
 * by key, passes the event list to ReadEvents and each curve to ReadKeys, and reports a problem
 * with its file and pointer while the rest of the clip still loads. Both helpers sort what they
 * read by time, and later code depends on that order: Evaluate finds its place among the keys by
 * binary search.
 */
#include "engine/anim/AnimClip.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/DataFile.h"

namespace tavrill {
namespace {

using nlohmann::json;

// A key added here also needs its own branch in ReadAnimClip, or its value is read as a set of
// channels.
constexpr std::string_view kClipKeys[] = {"length", "loop", "next", "events", "channels"};

// Stops at the first malformed key and may leave earlier ones in the channel, so on false the
// caller drops the whole channel.
bool ReadKeys(const json& j, AnimChannel& channel) {
    if (!j.is_array() || j.empty()) return false;
    for (const json& key : j) {
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) return false;
        channel.Keys.push_back({key[0].get<float>(), key[1].get<float>()});
    }
    // Stable, so two keys at one time keep their file order and can make a jump: with [0.5, 1]
    // then [0.5, 3] in mid-curve, the value runs to 1 just before 0.5 and is 3 at 0.5.
    std::stable_sort(channel.Keys.begin(), channel.Keys.end(), [](auto& a, auto& b) { return a.Time < b.Time; });
    return true;
}

void ReadEvents(AnimClip& clip, const json& events, const std::string& file, const std::string& pointer) {
    if (!events.is_array()) {
        ReportDataError(file, pointer, "expected a list of events");
        return;
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        const json& e = events[i];
        const std::string at = PointerTo(pointer, i);
        if (!e.is_object() || !e.contains("function") || !e["function"].is_string() || !e.contains("time") ||
            !e["time"].is_number()) {
            ReportDataError(file, at, "expected {\"time\": 0..1, \"function\": \"Name\"}");
            continue;
        }
        AnimEvent event;
        event.Function = e["function"].get<std::string>();
        event.NormalizedTime = e["time"].get<float>();
        if (event.NormalizedTime < 0.0f || event.NormalizedTime > 1.0f) {
            ReportDataError(file, PointerTo(at, "time"), "expected a normalised time from 0 to 1");
            // The event is kept: a time of 1.2 is reported and becomes 1.
            event.NormalizedTime = std::clamp(event.NormalizedTime, 0.0f, 1.0f);
        }
        if (auto it = e.find("int"); it != e.end()) {
            if (it->is_number_integer())
                event.IntParameter = it->get<int>();
            else
                ReportDataError(file, PointerTo(at, "int"), "expected a whole number");
        }
        if (auto it = e.find("text"); it != e.end()) {
            if (it->is_string())
                event.TextParameter = it->get<std::string>();
            else
                ReportDataError(file, PointerTo(at, "text"), "expected text");
        }
        clip.Events.push_back(std::move(event));
    }
    // Events at the same time stay in file order, which is also the order Animator fires them in.
    std::stable_sort(clip.Events.begin(), clip.Events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.NormalizedTime < b.NormalizedTime; });
}

}  // namespace

float AnimChannel::Evaluate(float t) const {
    if (Keys.empty()) return 0.0f;
    if (t <= Keys.front().Time) return Keys.front().Value;
    if (t >= Keys.back().Time) return Keys.back().Value;
    // The two checks above leave t strictly between the first and last key times, so next is
    // neither begin nor end and next - 1 exists. With keys (0, 0), (0.5, 1), (1, 0) and t = 0.75,
    // a is (0.5, 1), b is (1, 0) and the result is 1 - 0.25 / 0.5 = 0.5.
    auto next = std::upper_bound(Keys.begin(), Keys.end(), t, [](float v, const Key& k) { return v < k.Time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.Time - a.Time;
    return span <= 0.0f ? b.Value : a.Value + (b.Value - a.Value) * (t - a.Time) / span;
}

const AnimChannel* AnimClip::FindChannel(std::string_view name) const {
    for (const AnimChannel& c : Channels)
        if (c.Name == name) return &c;
    return nullptr;
}

// Name is left for the caller to set. A value that is not an object gives a clip with the default
// fields.
AnimClip ReadAnimClip(const json& j, const std::string& file, const std::string& pointer) {
    AnimClip clip;
    if (!j.is_object()) {
        ReportDataError(file, pointer, "expected a clip object");
        return clip;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = PointerTo(pointer, it.key());
        const std::string& key = it.key();
        if (std::find(std::begin(kClipKeys), std::end(kClipKeys), key) == std::end(kClipKeys)) {
            ReportDataError(file, at, "unknown key (a clip has length, loop, next, events, channels)");
        } else if (key == "length") {
            if (it->is_number() && it->get<float>() > 0.0f)
                clip.Length = it->get<float>();
            else
                ReportDataError(file, at, "expected a length in seconds above 0");
        } else if (key == "loop") {
            if (it->is_boolean())
                clip.Loop = it->get<bool>();
            else
                ReportDataError(file, at, "expected true or false");
        } else if (key == "next") {
            if (it->is_string())
                clip.Next = it->get<std::string>();
            else
                ReportDataError(file, at, "expected a state name");
        } else if (key == "events") {
            ReadEvents(clip, *it, file, at);
        } else if (!it->is_object()) {
            // Only "channels" gets this far, because the first test turns away unknown keys.
            ReportDataError(file, at, "expected {\"channelName\": [[time, value], ...]}");
        } else {
            for (auto c = it->begin(); c != it->end(); ++c) {
                AnimChannel channel;
                channel.Name = c.key();
                if (ReadKeys(*c, channel))
                    clip.Channels.push_back(std::move(channel));
                else
                    ReportDataError(file, PointerTo(at, c.key()), "expected keys [[time, value], ...]");
            }
        }
    }
    return clip;
}

}  // namespace tavrill
