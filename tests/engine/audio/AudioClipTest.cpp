/*
 * Checks the path from a line of clip text to finished samples: the text is parsed into a
 * description, synthesized, and the result judged by measuring it instead of by stored reference
 * audio. Small helpers cut a time window out of a clip and reduce samples to one number for pitch,
 * loudness or harshness. The tests compare those numbers with a known value or with a second clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/AudioClip.h"

namespace tavrill {
namespace {

// EXPECT reports a parse error and goes on; ASSERT cannot be used in a function that returns a
// value.
ClipPtr Make(const char* text) {
    auto parsed = ParseClipDesc("test", text);
    EXPECT_TRUE(parsed.Ok()) << parsed.error;
    return SynthesizeClip(parsed.desc);
}

// Seconds become sample indexes by truncation: 0.75 to 1.0 at 44100 Hz is 33075 to 44100. The
// window must lie inside the clip, and the clip must outlive the span, which points into its
// samples.
std::span<const float> Slice(const AudioClip& clip, float from, float to) {
    auto first = static_cast<std::size_t>(from * clip.sampleRate);
    auto last = static_cast<std::size_t>(to * clip.sampleRate);
    return std::span<const float>(clip.samples).subspan(first, last - first);
}

// Two sign changes make one cycle, so half the count over one second is the pitch in hertz. Zero
// counts as positive.
int Crossings(std::span<const float> s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
}

float Rms(std::span<const float> s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return static_cast<float>(std::sqrt(sum / double(s.size())));
}

float Roughness(std::span<const float> s) {  // mean step between samples: high for hiss, low for a thump
    double sum = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += std::fabs(s[i] - s[i - 1]);
    return static_cast<float>(sum / double(s.size()));
}

TEST(AudioClip, LengthFollowsTheLayout) {
    auto clip = Make("tone 440 0.1; tone 660 0.15 & noise 0.05");
    // The noise runs from 0.1 to 0.15 s under the second tone, so the tones alone set the length:
    // 0.25 * 44100 = 11025 samples.
    EXPECT_EQ(clip->samples.size(), static_cast<std::size_t>(std::ceil(0.25 * 44100)));
    EXPECT_NEAR(clip->Duration(), 0.25f, 1e-4f);
    EXPECT_EQ(clip->name, "test");

    auto silent = SynthesizeClip(ClipDesc{"nothing", {}, 44100});
    ASSERT_EQ(silent->samples.size(), 1u);
    EXPECT_EQ(silent->samples[0], 0.0f);
    EXPECT_NE(silent->id, clip->id);
}

TEST(AudioClip, PitchAndGlideAreAudible) {
    struct Case {
        const char* text;
        float hz;
    } cases[] = {
        {"tone 440 1 attack=0 release=0", 440}, {"square 220 1", 220}, {"saw A5 1", 880}, {"triangle 330 1", 330}};
    for (const Case& c : cases) EXPECT_NEAR(Crossings(Make(c.text)->samples) / 2.0f, c.hz, 3.0f) << c.text;

    auto sweep = Make("sweep 200 800 1");
    int low = Crossings(Slice(*sweep, 0.0f, 0.25f));
    int high = Crossings(Slice(*sweep, 0.75f, 1.0f));
    // A straight glide averages 275 Hz over the first quarter and 725 Hz over the last, about 137
    // against 362 crossings.
    EXPECT_GT(high, 2 * low);
}

TEST(AudioClip, EnvelopeShapesTheLoudness) {
    auto flat = Make("tone 440 0.5");
    auto decaying = Make("tone 440 0.5 decay");
    EXPECT_NEAR(Rms(Slice(*flat, 0.4f, 0.45f)), Rms(Slice(*flat, 0.05f, 0.1f)), 0.02f);
    // A bare decay is 4.6 / duration, here 9.2 per second. Over the 0.35 s between the windows an
    // exponential fall leaves about exp(-3.22) = 0.04, well under the 0.1 bound.
    EXPECT_LT(Rms(Slice(*decaying, 0.4f, 0.45f)), 0.1f * Rms(Slice(*decaying, 0.05f, 0.1f)));
    // No click: the attack starts from silence and the release ends in it.
    EXPECT_LT(std::fabs(flat->samples.front()), 0.01f);
    EXPECT_LT(std::fabs(flat->samples.back()), 0.01f);

    auto quiet = Make("tone 440 0.5 vol=0.25");
    // Fails if the mixer scales quiet clips up to full level, which would bring the ratio near 1.
    EXPECT_NEAR(Rms(quiet->samples) / Rms(flat->samples), 0.25f, 0.01f);
}

TEST(AudioClip, FiltersDarkenNoise) {
    auto hiss = Make("noise 0.3");
    auto thump = Make("noise 0.3 lp=300");
    auto crack = Make("noise 0.3 hp=4000");
    EXPECT_LT(Roughness(thump->samples), 0.2f * Roughness(hiss->samples));
    EXPECT_LT(Rms(crack->samples), Rms(hiss->samples));
    EXPECT_GT(Roughness(crack->samples), Roughness(thump->samples));
}

TEST(AudioClip, MixNeverClipsAndIsRepeatable) {
    auto loud = Make("square 110 0.2 & square 165 0.2 & saw 220 0.2 & noise 0.2");
    float peak = 0.0f;
    for (float s : loud->samples) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 1.0f);
    // The lower bound catches a mix that stays within range only by being turned down too far.
    EXPECT_GT(peak, 0.99f);
    // Noise has to restart from the same state for each clip, whatever was synthesized before it.
    EXPECT_EQ(Make("noise 0.1 decay")->samples, Make("noise 0.1 decay")->samples);
}

// The kinds of sound the game describes in its data: each reads, stays short,
// never clips and starts and ends in silence (no click at either edge).
TEST(AudioClip, GameSoundsStayClean) {
    struct Case {
        const char* name;
        const char* text;
    } sounds[] = {
        {"chop", "noise 0.09 lp=2200 hp=150 decay vol=0.8 & triangle 180>70 0.12 decay vol=0.7"},
        {"pickaxe",
         "square 1850 0.12 decay=40 duty=0.3 vol=0.25 & sine 2630 0.18 decay=25 vol=0.3"
         " & noise 0.04 hp=2500 decay vol=0.5"},
        {"coin", "square B5 0.07 vol=0.35; square E6 0.3 decay vol=0.35"},
        {"bow", "noise 0.12 hp=600 lp=4000 decay vol=0.5 & sweep 420 110 0.14 decay vol=0.5"},
        {"step", "noise 0.06 lp=500 decay vol=0.7 & sine 90>60 0.05 decay vol=0.4"},
        {"click", "sine 1800 0.025 decay attack=0.001 release=0.005 vol=0.5"},
        {"levelup",
         "square C5 0.09 vol=0.3; square E5 0.09 vol=0.3; square G5 0.09 vol=0.3;"
         " square C6 0.35 decay vib=6:0.15 vol=0.3 & triangle C5 0.35 decay vol=0.3"},
    };
    for (const Case& c : sounds) {
        auto parsed = ParseClipDesc(c.name, c.text);
        ASSERT_TRUE(parsed.Ok()) << c.name << ": " << parsed.error;
        auto clip = SynthesizeClip(parsed.desc);
        // The longest is levelup: 3 * 0.09 + 0.35 = 0.62 s.
        EXPECT_LT(clip->Duration(), 1.0f) << c.name;
        float peak = 0.0f;
        for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f) << c.name;
        EXPECT_LE(peak, 1.0f) << c.name;
        EXPECT_LT(std::fabs(clip->samples.front()), 0.05f) << c.name;
        EXPECT_LT(std::fabs(clip->samples.back()), 0.05f) << c.name;
    }
}

}  // namespace
}  // namespace tavrill
