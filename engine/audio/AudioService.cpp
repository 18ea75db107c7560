/*
 * Keeps the list of sounding voices and a log of plays, timed by the engine clock, and forwards
 * starts, changes and stops to an output if there is one. Play adds a voice with a computed end
 * time, Change recomputes that time, and ExpireFinished drops the voice at a frame's end once it
 * has passed. None of this bookkeeping depends on the output.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tavrill {

AudioService::AudioService() : _engine(&Engine::Current()) {
    _system = _engine->AddSystem(Stage::FrameEnd, [this] { ExpireFinished(); });
}

// The registered callback holds this, so it must be removed before the service goes away, and the
// engine has to outlive the service.
AudioService::~AudioService() { _engine->RemoveSystem(_system); }

bool AudioService::OpenDevice(const std::string& deviceName) { return UseOutput(CreateOpenAlOutput(deviceName)); }

bool AudioService::UseOutput(std::unique_ptr<AudioOutput> output) {
    std::string error;
    // The new output must open before the current one is replaced, so a failure leaves the old one
    // in use.
    if (!output || !output->Open(error)) {
        Log::Warning("audio: ", output ? error : "no output", "; playing silently");
        return false;
    }
    _output = std::move(output);
    _output->SetListenerVolume(_listenerVolume);
    // Running one-shots are not restarted on the new output, though they stay in _voices until
    // their end time.
    for (const Voice& v : _voices)
        if (v.params.loop) _output->Start(v.id, *v.clip, v.params);  // keep ambient loops going
    return true;
}

void AudioService::SetListenerVolume(float volume) {
    _listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_output) _output->SetListenerVolume(_listenerVolume);
}

// A null clip returns 0 and is not logged. Otherwise the play is recorded and gets a voice even
// with no output.
VoiceId AudioService::Play(const ClipPtr& clip, const VoiceParams& params, const AudioSource* source, bool oneShot) {
    if (!clip) return 0;
    Record(*clip, params, source, oneShot);
    Voice voice{++_nextVoice, clip, params, EndOf(*clip, params, _engine->Now())};
    _voices.push_back(voice);
    if (_output) _output->Start(voice.id, *clip, params);
    return voice.id;
}

void AudioService::Change(VoiceId voice, const VoiceParams& params) {
    Voice* v = Find(voice);
    if (!v) return;
    // The part of the clip still to play stretches or shrinks with the pitch.
    double now = _engine->Now();
    // Remaining time is converted to clip seconds at the old pitch, then back at the new one: 4
    // seconds left at pitch 1 become 2 at pitch 2.
    double left = v->params.loop ? 0.0 : (v->end - now) * v->params.pitch;
    v->params = params;
    v->end = params.loop ? kForever : now + left / std::max(params.pitch, 0.01f);
    if (_output) _output->Change(voice, params);
}

void AudioService::Stop(VoiceId voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
    // A voice that has already expired or been stopped is ignored, so stopping twice is harmless.
    if (it == _voices.end()) return;
    _voices.erase(it);
    if (_output) _output->Stop(voice);
}

bool AudioService::IsPlaying(VoiceId voice) const {
    return voice != 0 && std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
}

// Counts only plays still in the log, which Record trims.
std::size_t AudioService::PlaysOf(const std::string& clipName) const {
    return static_cast<std::size_t>(
        std::count_if(_plays.begin(), _plays.end(), [&](const AudioPlay& p) { return p.clip == clipName; }));
}

void AudioService::Record(const AudioClip& clip, const VoiceParams& params, const AudioSource* source, bool oneShot) {
    // Dropping the older half at once avoids shifting the whole log on each play after it fills
    // up.
    if (_plays.size() >= kMaxRecordedPlays) _plays.erase(_plays.begin(), _plays.begin() + kMaxRecordedPlays / 2);
    AudioPlay play;
    play.clip = clip.name;
    play.volume = params.volume;
    // Uses the listener volume at this moment; later changes do not alter the entry.
    play.heardVolume = params.volume * _listenerVolume;
    play.pitch = params.pitch;
    play.loop = params.loop;
    play.oneShot = oneShot;
    play.sourceComponent = source;
    if (source && source->GetGameObject()) play.source = source->GetGameObject()->Name();
    play.time = _engine->Now();
    _plays.push_back(std::move(play));
}

double AudioService::EndOf(const AudioClip& clip, const VoiceParams& params, double from) const {
    if (params.loop) return kForever;
    double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
    // One second of samples at pitch 2 lasts 0.5 seconds. The floor of 0.01 prevents division by
    // zero.
    return from + seconds / std::max(params.pitch, 0.01f);
}

void AudioService::ExpireFinished() {
    double now = _engine->Now();
    std::erase_if(_voices, [&](const Voice& v) {
        bool done = v.end <= now + 1e-6;  // float clip lengths land a hair past the frame
        if (done && _output) _output->Stop(v.id);
        return done;
    });
    if (_output) _output->Update();
}

// Points at the stored voice, so Change edits the list entry itself.
AudioService::Voice* AudioService::Find(VoiceId voice) {
    for (Voice& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

}  // namespace tavrill
