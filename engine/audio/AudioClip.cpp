/*
 * Renders a list of notes into one mono sample buffer. SynthesizeClip gives each note its own
 * NoteVoice, which runs an oscillator through filters and an envelope, and adds the results into
 * the shared buffer before limiting the peak. A voice carries phase and filter state from sample
 * to sample, so it must be sampled in time order from the note's start.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tavrill {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Band-limiting correction at a waveform's jumps, so square and saw notes do
// not alias into a harsh buzz at high pitches.
float PolyBlep(float phase, float step) {
    // Just after the jump the correction rises from -1 to 0: phase 0.005 with step 0.01 gives t =
    // 0.5 and -0.25. Just before the jump it climbs from 0 to 1. A step of 0 enters neither
    // branch, so nothing is divided by zero.
    if (phase < step) {
        float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Small deterministic noise source: the same clip text always sounds the
// same, and synthesis never disturbs the game's seeded Random stream.
class NoiseSource {
public:
    // Adding 1 keeps a seed of 0 from producing state 0, which the xorshift steps in Next could
    // never leave.
    explicit NoiseSource(std::uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // Maps the 32-bit state onto -1..1; a state of 2147483648 gives 0.
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t _state;
};

// Keeps a reference to the note, which must therefore outlive the voice.
class NoteVoice {
public:
    NoteVoice(const Note& note, int sampleRate, std::uint32_t seed)
        : _note(note), _rate(static_cast<float>(sampleRate)), _noise(seed) {
        // One-pole filter gain for the cutoff: 1000 Hz at a rate of 44100 gives about 0.13. With
        // no cutoff a gain of 1 lets the input through unchanged.
        _lowPassGain = note.lowPass > 0.0f ? 1.0f - std::exp(-kTwoPi * note.lowPass / _rate) : 1.0f;
        _highPassGain = note.highPass > 0.0f ? 1.0f - std::exp(-kTwoPi * note.highPass / _rate) : 0.0f;
        _held = _noise.Next();
    }

    float Sample(float t) {
        // Half a cycle per sample is the highest pitch the rate can represent, so the step stops
        // there.
        float step = std::min(FrequencyAt(t) / _rate, 0.5f);
        float value = Oscillate(step);
        _phase += step;
        if (_phase >= 1.0f) {
            _phase -= std::floor(_phase);
            // A new noise value is drawn once per cycle, which gives pitched noise its frequency.
            _held = _noise.Next();
        }
        return Filter(value) * Envelope(t) * _note.volume;
    }

private:
    float FrequencyAt(float t) const {
        float f = _note.frequency;
        // The glide is even in pitch, not in hertz: from 200 to 800 it passes 400 at half the
        // duration.
        if (_note.endFrequency > 0.0f && f > 0.0f) f *= std::pow(_note.endFrequency / f, t / _note.duration);
        // The depth is in semitones, so 12 swings a full octave each way.
        if (_note.vibratoDepth > 0.0f)
            f *= std::exp2(_note.vibratoDepth / 12.0f * std::sin(kTwoPi * _note.vibratoRate * t));
        return f;
    }

    float Oscillate(float step) {
        switch (_note.wave) {
            case Wave::Sine:
                return std::sin(kTwoPi * _phase);
            case Wave::Square: {
                float duty = std::clamp(_note.duty, 0.01f, 0.99f);
                float value = _phase < duty ? 1.0f : -1.0f;
                // The upward jump sits at phase 0 and the downward one at duty. The second call
                // shifts the phase so that duty lands on 0, and subtracts because that jump goes
                // down.
                return value + PolyBlep(_phase, step) - PolyBlep(std::fmod(_phase + 1.0f - duty, 1.0f), step);
            }
            case Wave::Triangle:
                return 4.0f * std::fabs(_phase - 0.5f) - 1.0f;
            case Wave::Saw:
                return 2.0f * _phase - 1.0f - PolyBlep(_phase, step);
            case Wave::Noise:
                // Without a frequency the phase never wraps, so fresh noise is drawn for each
                // sample.
                return _note.frequency > 0.0f ? _held : _noise.Next();
            case Wave::Silence:
                return 0.0f;
        }
        return 0.0f;
    }

    // The high-pass is made by subtracting a second, slower-following average from the low-passed
    // signal.
    float Filter(float x) {
        _lowPassed += _lowPassGain * (x - _lowPassed);
        if (_note.highPass <= 0.0f) return _lowPassed;
        _highPassBase += _highPassGain * (_lowPassed - _highPassBase);
        return _lowPassed - _highPassBase;
    }

    // The factors multiply, so overlapping attack and release both count. With duration 1 and
    // release 0.2, the release factor at 0.9 is 0.5.
    float Envelope(float t) const {
        float gain = 1.0f;
        if (_note.attack > 0.0f && t < _note.attack) gain = t / _note.attack;
        float untilEnd = _note.duration - t;
        if (_note.release > 0.0f && untilEnd < _note.release) gain *= std::max(untilEnd, 0.0f) / _note.release;
        if (_note.decay > 0.0f) gain *= std::exp(-_note.decay * t);
        return gain;
    }

    const Note& _note;
    float _rate;
    NoiseSource _noise;
    float _phase = 0.0f;
    float _held = 0.0f;
    float _lowPassGain = 1.0f;
    float _highPassGain = 0.0f;
    float _lowPassed = 0.0f;
    float _highPassBase = 0.0f;
};

// FNV-1a over the bytes; unsigned char keeps the hash the same whether or not plain char is
// signed.
std::uint32_t HashName(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Ids start at 1, leaving 0 for a clip that was not synthesised.
std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

}  // namespace

ClipPtr SynthesizeClip(const ClipDesc& desc) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = desc.name;
    clip->sampleRate = std::max(desc.sampleRate, 1);
    clip->id = NextClipId();
    const float rate = static_cast<float>(clip->sampleRate);
    auto length = static_cast<std::size_t>(std::ceil(desc.Duration() * rate));
    clip->samples.assign(std::max<std::size_t>(length, 1), 0.0f);

    std::uint32_t seed = HashName(desc.name);
    for (const Note& note : desc.notes) {
        // Each note advances the seed, so two noise notes in one clip do not repeat the same
        // sequence.
        NoteVoice voice(note, clip->sampleRate, ++seed);
        auto first = static_cast<std::size_t>(std::lround(note.start * rate));
        auto count = static_cast<std::size_t>(std::lround(note.duration * rate));
        // Length and note ends are rounded separately, so the second test stops a note that would
        // run past the buffer.
        for (std::size_t i = 0; i < count && first + i < clip->samples.size(); ++i)
            clip->samples[first + i] += voice.Sample(static_cast<float>(i) / rate);
    }

    float peak = 0.0f;
    for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
    // Quieter mixes are left as they are; a peak of 2 halves every sample.
    if (peak > 1.0f)
        for (float& s : clip->samples) s /= peak;
    return clip;
}

}  // namespace tavrill
