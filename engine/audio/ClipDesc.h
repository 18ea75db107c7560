#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrill {

enum class Wave { Sine, Square, Triangle, Saw, Noise, Silence };

// One synthesised sound inside a clip: an oscillator (or noise) with a pitch
// glide, an envelope and optional filters. A clip mixes any number of them,
// laid out in time (a jingle is a row of notes; a chop is noise and a thump
// started together).
struct Note {
    Wave wave = Wave::Sine;
    float start = 0.0f;         // seconds from the clip start
    float duration = 0.1f;      // seconds
    float frequency = 440.0f;   // Hz at the start; for noise the sample-and-hold rate (0: white noise)
    float endFrequency = 0.0f;  // Hz at the end, reached by an exponential glide; 0 keeps frequency
    float volume = 1.0f;        // peak amplitude, 0..1
    float attack = 0.002f;      // seconds of linear fade-in (avoids clicks)
    float release = 0.01f;      // seconds of linear fade-out before the end
    float decay = 0.0f;         // exponential fall of the amplitude, per second (0: none)
    float duty = 0.5f;          // square waves: fraction of the period spent high
    float lowPass = 0.0f;       // Hz, one-pole low-pass cutoff (0: off)
    float highPass = 0.0f;      // Hz, one-pole high-pass cutoff (0: off)
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
};

struct ClipDesc {
    std::string name;
    std::vector<Note> notes;
    int sampleRate = 44100;

    float Duration() const;  // end of the latest note
};

struct ClipParseResult {
    ClipDesc desc;      // on error: the name and no notes (a silent clip)
    std::string error;  // empty on success
    bool Ok() const { return error.empty(); }
};

// Reads the compact clip text the game's data uses. Notes are separated by
// ';' (the next note starts when everything so far has ended) or '&' (it
// starts with the previous note). A note is a word and its numbers:
//   tone|sine|square|triangle|saw FREQ DURATION   FREQ is Hz or a note name
//                                                 (C5, F#4, Bb3); A>B glides
//   sweep FROM TO DURATION                        a sine glide
//   noise [RATE] DURATION                         RATE: sample-and-hold Hz
//   rest DURATION                                 silence in a sequence
// followed by options: decay (fades out over the note), decay=N (per second),
// vol=N, attack=N, release=N, lp=HZ, hp=HZ, duty=N, vib=RATE:SEMITONES, at=SECONDS.
// Example: "square E6 0.07 vol=0.4; square B6 0.25 decay vol=0.4".
// Bad text logs one line and yields an empty (silent) description.
[[nodiscard]] ClipParseResult ParseClipDesc(std::string name, std::string_view text);

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Eb3"; 0 if it is not one.
float NoteFrequency(std::string_view name);

}  // namespace tavrill
