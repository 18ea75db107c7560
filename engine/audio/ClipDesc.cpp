/*
 * Turns clip text into a list of timed notes, and note names into frequencies. ParseClipDesc cuts
 * the text at separators, gives the words of a piece to a NoteReader that fills one Note, then
 * places that note in time from two running values. The reader consumes words left to right: the
 * kind, its numbers, then options. Errors travel up as message strings, empty meaning success, and
 * the first one ends the parse and discards the notes already read.
 */
#include "engine/audio/ClipDesc.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"

namespace tavrill {
namespace {

constexpr float kMaxFrequency = 20000.0f;
constexpr float kMaxNoteSeconds = 10.0f;
constexpr float kDecayToSilence = 4.6f;  // e^-4.6 ~ 1%: "decay" fades over the whole note

// The words are views into text, so its characters must outlive them. The unsigned char cast is
// needed because isspace is undefined for negative char values.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t begin = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > begin) words.push_back(text.substr(begin, i - begin));
    }
    return words;
}

// Succeeds only if the whole word is consumed, so "0.5s" gives nothing, and neither do "inf" and
// "nan".
std::optional<float> ParseNumber(std::string_view word) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A word that parses as a number is judged as Hz alone: 0, negatives and values above
// kMaxFrequency fail without being tried as a note name.
std::optional<float> ParseFrequency(std::string_view word) {
    if (auto hz = ParseNumber(word)) return *hz > 0.0f && *hz <= kMaxFrequency ? hz : std::nullopt;
    float named = NoteFrequency(word);
    return named > 0.0f ? std::optional<float>(named) : std::nullopt;
}

// Reads the words of one note; returns an error message or empty.
class NoteReader {
public:
    NoteReader(std::vector<std::string_view> words, Note& note) : _words(std::move(words)), _note(note) {}

    std::string Read(bool& hasStart) {
        if (_words.empty()) return "empty note";
        std::string_view kind = _words[0];
        std::string error = ReadHead(kind);
        if (!error.empty()) return error;
        for (; _next < _words.size(); ++_next) {
            error = ReadOption(_words[_next], hasStart);
            if (!error.empty()) return error;
        }
        // The range check comes after the options, so a bad option is reported ahead of a duration
        // out of range.
        if (!(_note.duration > 0.0f) || _note.duration > kMaxNoteSeconds)
            return "duration must be above 0 and at most 10 s in '" + std::string(kind) + "'";
        return {};
    }

private:
    std::string ReadHead(std::string_view kind) {
        if (kind == "tone" || kind == "sine") return ReadPitched(Wave::Sine);
        if (kind == "square") return ReadPitched(Wave::Square);
        if (kind == "triangle") return ReadPitched(Wave::Triangle);
        if (kind == "saw") return ReadPitched(Wave::Saw);
        if (kind == "sweep") return ReadSweep();
        if (kind == "noise") return ReadNoise();
        if (kind == "rest") {
            _note.wave = Wave::Silence;
            return ReadDuration();
        }
        return "unknown sound '" + std::string(kind) + "'";
    }

    std::string ReadPitched(Wave wave) {
        _note.wave = wave;
        if (_next >= _words.size()) return "missing frequency";
        std::string_view pitch = _words[_next++];
        std::size_t arrow = pitch.find('>');
        // Without a '>' arrow is npos and substr takes the whole word. "C5>A4" splits into "C5"
        // here and "A4" below.
        auto from = ParseFrequency(pitch.substr(0, arrow));
        if (!from) return "bad frequency '" + std::string(pitch) + "'";
        _note.frequency = *from;
        if (arrow != std::string_view::npos) {
            auto to = ParseFrequency(pitch.substr(arrow + 1));
            if (!to) return "bad frequency '" + std::string(pitch) + "'";
            _note.endFrequency = *to;
        }
        return ReadDuration();
    }

    std::string ReadSweep() {
        _note.wave = Wave::Sine;
        // Makes sure FROM and TO both exist before they are indexed; a missing duration is left
        // for ReadDuration to report.
        if (_next + 1 >= _words.size()) return "sweep needs FROM TO DURATION";
        auto from = ParseFrequency(_words[_next]);
        auto to = ParseFrequency(_words[_next + 1]);
        if (!from || !to) return "bad sweep frequency";
        _note.frequency = *from;
        _note.endFrequency = *to;
        _next += 2;
        return ReadDuration();
    }

    std::string ReadNoise() {
        _note.wave = Wave::Noise;
        _note.frequency = 0.0f;
        // The optional rate is recognised by a number in the word after it. "noise 8000 0.2" reads
        // 8000 as the rate and 0.2 as the duration; in "noise 0.2 decay" the next word is no
        // number, so 0.2 is the duration and the rate stays 0.
        bool twoNumbers = _next + 1 < _words.size() && ParseNumber(_words[_next + 1]).has_value();
        if (twoNumbers) {
            auto rate = ParseFrequency(_words[_next++]);
            if (!rate) return "bad noise rate";
            _note.frequency = *rate;
        }
        return ReadDuration();
    }

    std::string ReadDuration() {
        if (_next >= _words.size()) return "missing duration";
        auto seconds = ParseNumber(_words[_next]);
        if (!seconds) return "bad duration '" + std::string(_words[_next]) + "'";
        _note.duration = *seconds;
        ++_next;
        return {};
    }

    std::string ReadOption(std::string_view word, bool& hasStart) {
        if (word == "decay") {
            // The head has already set the duration: a 0.5 s note gets 4.6 / 0.5 = 9.2 per second.
            // The floor avoids dividing by zero, as Read has not yet checked the range.
            _note.decay = kDecayToSilence / std::max(_note.duration, 1e-3f);
            return {};
        }
        std::size_t eq = word.find('=');
        if (eq == std::string_view::npos) return "unknown option '" + std::string(word) + "'";
        std::string_view key = word.substr(0, eq);
        std::string_view value = word.substr(eq + 1);
        // Handled before the number check, which would reject a pair such as "6:0.5".
        if (key == "vib") return ReadVibrato(value);
        auto number = ParseNumber(value);
        if (!number || *number < 0.0f) return "bad value in '" + std::string(word) + "'";
        if (key == "at") {
            _note.start = *number;
            // Tells ParseClipDesc to keep this start instead of deriving one from the separator.
            hasStart = true;
        } else if (float* field = NumericField(key)) {
            *field = *number;
        } else {
            return "unknown option '" + std::string(word) + "'";
        }
        return {};
    }

    // Returns a pointer into the note being filled, or null for an unknown key, which the caller
    // reports as an unknown option.
    float* NumericField(std::string_view key) {
        if (key == "decay") return &_note.decay;
        if (key == "vol") return &_note.volume;
        if (key == "attack") return &_note.attack;
        if (key == "release") return &_note.release;
        if (key == "lp") return &_note.lowPass;
        if (key == "hp") return &_note.highPass;
        if (key == "duty") return &_note.duty;
        return nullptr;
    }

    std::string ReadVibrato(std::string_view value) {
        std::size_t colon = value.find(':');
        auto rate = ParseNumber(value.substr(0, colon));
        // Without a colon the whole value is the rate and the depth is half a semitone.
        auto depth =
            colon == std::string_view::npos ? std::optional<float>(0.5f) : ParseNumber(value.substr(colon + 1));
        if (!rate || !depth) return "bad vibrato '" + std::string(value) + "', expected vib=RATE:SEMITONES";
        _note.vibratoRate = *rate;
        _note.vibratoDepth = *depth;
        return {};
    }

    std::vector<std::string_view> _words;
    Note& _note;
    // Index of the next unread word; it starts at 1 because word 0 is the kind.
    std::size_t _next = 1;
};

}  // namespace

float ClipDesc::Duration() const {
    float end = 0.0f;
    // Notes may overlap, so the last one in the list need not end last. With no notes the result
    // is 0.
    for (const Note& n : notes) end = std::max(end, n.start + n.duration);
    return end;
}

float NoteFrequency(std::string_view name) {
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0.0f;
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++semitone, ++i;
    else if (name[i] == 'b')
        --semitone, ++i;
    // Exactly one octave digit must remain. The length test runs first, so "C#" is refused before
    // name[i] could read past the end; "A10" fails it too.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return 0.0f;
    int octave = name[i] - '0';
    // Semitones from A4, which is 9 above C4. C5 gives 12 + 0 - 9 = 3, about 523.25 Hz; Bb3 gives
    // -12 + 10 - 9 = -11, about 233.08 Hz.
    int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

ClipParseResult ParseClipDesc(std::string name, std::string_view text) {
    ClipParseResult result;
    result.desc.name = std::move(name);
    float cursor = 0.0f;     // where a ';' note starts: the end of everything so far
    float lastStart = 0.0f;  // where a '&' note starts
    char separator = ';';
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find_first_of(";&\n", begin);
        if (end == std::string_view::npos) end = text.size();
        auto words = SplitWords(text.substr(begin, end - begin));
        if (!words.empty()) {
            Note note;
            bool hasStart = false;
            std::string error = NoteReader(std::move(words), note).Read(hasStart);
            if (!error.empty()) {
                result.error = error;
                break;
            }
            // In "rest 0.1; tone A4 0.5 & noise 0.2; tone C5 0.1" the A4 starts at 0.1 and moves
            // the cursor to 0.6. The noise shares the start 0.1 and ends at 0.3, so max keeps the
            // cursor at 0.6, where C5 starts.
            if (!hasStart) note.start = separator == '&' ? lastStart : cursor;
            lastStart = note.start;
            cursor = std::max(cursor, note.start + note.duration);
            result.desc.notes.push_back(note);
        }
        if (end == text.size()) break;
        // A newline counts as ';'. An empty piece adds no note but still replaces the separator,
        // so '&' followed directly by a newline acts as ';'.
        separator = text[end] == '&' ? '&' : ';';
        begin = end + 1;
    }
    if (result.Ok() && result.desc.notes.empty()) result.error = "no notes";
    if (!result.Ok()) {
        Log::Warning("audio: clip '", result.desc.name, "': ", result.error, "; it stays silent");
        result.desc.notes.clear();
    }
    return result;
}

}  // namespace tavrill
