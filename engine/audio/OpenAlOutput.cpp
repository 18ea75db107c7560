/*
 * Plays voices through OpenAL by lending them sources from a pool of at most kMaxSources. Open
 * must succeed first, because the other calls act on the current context. Start takes a source,
 * attaches the clip's buffer and records the voice; Stop, or Update once playback has ended, puts
 * the source back. Buffers are built once per clip id and shared between voices until Close.
 */
#include "engine/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace tavrill {
namespace {

// Enough for a busy fight (arrows, hits, coins) without starving the mixer.
constexpr std::size_t kMaxSources = 32;

class OpenAlOutput final : public AudioOutput {
public:
    explicit OpenAlOutput(std::string deviceName) : _deviceName(std::move(deviceName)) {}
    ~OpenAlOutput() override { Close(); }

    bool Open(std::string& error) override {
        _device = alcOpenDevice(_deviceName.empty() ? nullptr : _deviceName.c_str());
        if (!_device) {
            error = "no sound device" + (_deviceName.empty() ? std::string() : " named '" + _deviceName + "'");
            return false;
        }
        _context = alcCreateContext(_device, nullptr);
        if (!_context || !alcMakeContextCurrent(_context)) {
            error = "the sound device refused a context";
            Close();
            return false;
        }
        return true;
    }

    void Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params) override {
        ALuint source = 0;
        // A dropped sound gets no entry in _voices, so a later Change or Stop with its id does
        // nothing. The warning is logged once in the lifetime of this output.
        if (!TakeSource(source)) {
            if (!_warnedFull) Log::Warning("audio: all ", kMaxSources, " voices busy; extra sounds are dropped");
            _warnedFull = true;
            return;
        }
        alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
        Apply(source, params);
        alSourcePlay(source);
        _voices[voice] = source;
    }

    void Change(VoiceId voice, const VoiceParams& params) override {
        if (auto it = _voices.find(voice); it != _voices.end()) Apply(it->second, params);
    }

    void Stop(VoiceId voice) override {
        auto it = _voices.find(voice);
        if (it == _voices.end()) return;
        Release(it->second);
        _voices.erase(it);
    }

    void SetListenerVolume(float volume) override { alListenerf(AL_GAIN, std::max(volume, 0.0f)); }

    void Update() override {
        for (auto it = _voices.begin(); it != _voices.end();) {
            ALint state = AL_STOPPED;
            alGetSourcei(it->second, AL_SOURCE_STATE, &state);
            // A looping source does not reach this state by itself, so it holds its place in the
            // pool until Stop.
            if (state == AL_STOPPED) {
                Release(it->second);
                it = _voices.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    static void Apply(ALuint source, const VoiceParams& params) {
        // OpenAL takes no negative gain and wants a positive pitch, so both values are raised to a
        // floor.
        alSourcef(source, AL_GAIN, std::max(params.volume, 0.0f));
        alSourcef(source, AL_PITCH, std::max(params.pitch, 0.01f));
        alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
        // Game sounds are not positioned: every voice plays at the listener.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }

    bool TakeSource(ALuint& source) {
        if (_free.empty() && _allSources.size() < kMaxSources) {
            // Clears any earlier error, so the check below reflects alGenSources alone.
            alGetError();
            alGenSources(1, &source);
            if (alGetError() != AL_NO_ERROR) return false;
            _allSources.push_back(source);
            return true;
        }
        if (_free.empty()) return false;
        source = _free.back();
        _free.pop_back();
        return true;
    }

    void Release(ALuint source) {
        // The order matters: OpenAL refuses to change the buffer of a playing source. Detaching it
        // also means an idle source no longer refers to a clip.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        _free.push_back(source);
    }

    // Clips are few and small, so their buffers live as long as the device.
    ALuint BufferOf(const AudioClip& clip) {
        // The id is the only key, so samples altered after a clip's first start would not be
        // heard.
        if (auto it = _buffers.find(clip.id); it != _buffers.end()) return it->second;
        std::vector<ALshort> pcm(clip.samples.size());
        // Clamping before scaling keeps the result within 16 bits: 1.0 and 1.5 both become 32767,
        // and -1.0 becomes -32767.
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<ALshort>(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * SHRT_MAX));
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                     clip.sampleRate);
        _buffers[clip.id] = buffer;
        return buffer;
    }

    // Also serves a half-finished Open and a repeated call, since null handles are skipped and
    // reset at the end. Sources go before buffers because OpenAL will not delete a buffer still
    // attached to one; the context is released before it is destroyed, and the device closes last.
    void Close() {
        if (_context) {
            for (ALuint s : _allSources) alSourceStop(s);
            if (!_allSources.empty()) alDeleteSources(static_cast<ALsizei>(_allSources.size()), _allSources.data());
            for (auto& [id, buffer] : _buffers) alDeleteBuffers(1, &buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(_context);
        }
        if (_device) alcCloseDevice(_device);
        _allSources.clear();
        _free.clear();
        _buffers.clear();
        _voices.clear();
        _context = nullptr;
        _device = nullptr;
    }

    std::string _deviceName;
    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    std::vector<ALuint> _allSources;
    std::vector<ALuint> _free;
    std::unordered_map<std::uint64_t, ALuint> _buffers;
    std::unordered_map<VoiceId, ALuint> _voices;
    bool _warnedFull = false;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateOpenAlOutput(std::string deviceName) {
    return std::make_unique<OpenAlOutput>(std::move(deviceName));
}

}  // namespace tavrill
