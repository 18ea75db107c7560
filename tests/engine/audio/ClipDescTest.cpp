#include <gtest/gtest.h>

#include <string>

#include "engine/audio/ClipDesc.h"
#include "tests/support/LogCapture.h"

namespace tavrill {
namespace {

using test::LogCapture;

TEST(ClipDesc, SequencesAndLayersLayOutNotesInTime) {
    auto r = ParseClipDesc("jingle", "square C5 0.1; square E5 0.2 & noise 0.05; rest 0.1; tone 880 0.1 at=0.02");
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.desc.notes.size(), 5u);
    const auto& n = r.desc.notes;
    EXPECT_FLOAT_EQ(n[0].start, 0.0f);
    EXPECT_FLOAT_EQ(n[1].start, 0.1f);  // ';' waits for the first note
    EXPECT_FLOAT_EQ(n[2].start, 0.1f);  // '&' starts with the previous note
    EXPECT_FLOAT_EQ(n[3].start, 0.3f);  // after the longest so far, not after the short noise
    EXPECT_EQ(n[3].wave, Wave::Silence);
    EXPECT_FLOAT_EQ(n[4].start, 0.02f);  // at= overrides the layout
    EXPECT_NEAR(r.desc.Duration(), 0.4f, 1e-5f);
}

TEST(ClipDesc, ReadsEveryOption) {
    auto r = ParseClipDesc("hit",
                           "saw 300>60 0.2 decay vol=0.5 attack=0.01 release=0.03 lp=900 hp=80 duty=0.25 vib=6:0.3\n"
                           "sweep 800 200 0.1\nnoise 2000 0.05 decay=30\ntriangle Bb3 0.1");
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.desc.notes.size(), 4u);
    const Note& saw = r.desc.notes[0];
    EXPECT_EQ(saw.wave, Wave::Saw);
    EXPECT_FLOAT_EQ(saw.frequency, 300.0f);
    EXPECT_FLOAT_EQ(saw.endFrequency, 60.0f);
    EXPECT_NEAR(saw.decay, 4.6f / 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(saw.volume, 0.5f);
    EXPECT_FLOAT_EQ(saw.attack, 0.01f);
    EXPECT_FLOAT_EQ(saw.release, 0.03f);
    EXPECT_FLOAT_EQ(saw.lowPass, 900.0f);
    EXPECT_FLOAT_EQ(saw.highPass, 80.0f);
    EXPECT_FLOAT_EQ(saw.duty, 0.25f);
    EXPECT_FLOAT_EQ(saw.vibratoRate, 6.0f);
    EXPECT_FLOAT_EQ(saw.vibratoDepth, 0.3f);

    const Note& sweep = r.desc.notes[1];
    EXPECT_EQ(sweep.wave, Wave::Sine);
    EXPECT_FLOAT_EQ(sweep.endFrequency, 200.0f);
    EXPECT_FLOAT_EQ(sweep.start, 0.2f);  // a new line is a ';'

    const Note& noise = r.desc.notes[2];
    EXPECT_EQ(noise.wave, Wave::Noise);
    EXPECT_FLOAT_EQ(noise.frequency, 2000.0f);
    EXPECT_FLOAT_EQ(noise.duration, 0.05f);
    EXPECT_FLOAT_EQ(noise.decay, 30.0f);

    EXPECT_NEAR(r.desc.notes[3].frequency, 233.08f, 0.01f);
}

TEST(ClipDesc, BadTextLogsOneLineAndGivesASilentClip) {
    const char* bad[] = {
        "",                      // nothing to play
        "boop 440 0.1",          // unknown sound
        "tone 440",              // no duration
        "tone abc 0.1",          // not a frequency
        "tone H4 0.1",           // not a note name
        "tone 30000 0.1",        // above hearing
        "tone 440 0",            // empty note
        "tone 440 20",           // far too long for an effect
        "tone 440 0.1 loud",     // unknown option
        "tone 440 0.1 vol=x",    // bad option value
        "tone 440 0.1 vol=-1",   // negative value
        "sweep 100 0.1",         // sweep needs two frequencies
        "tone 440>x 0.1",        // bad glide target
        "tone 440 0.1; square",  // a later note is broken
        "tone 440 0.1 vib=a:b",  // bad vibrato
    };
    for (const char* text : bad) {
        LogCapture log;
        auto r = ParseClipDesc("broken", text);
        EXPECT_FALSE(r.Ok()) << text;
        EXPECT_TRUE(r.desc.notes.empty()) << text;
        EXPECT_EQ(r.desc.name, "broken");
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_NE(log.lines[0].find("broken"), std::string::npos);
    }
}

TEST(ClipDesc, NoteNames) {
    struct Case {
        const char* name;
        float hz;
    } cases[] = {{"A4", 440.0f}, {"A5", 880.0f}, {"C5", 523.25f}, {"A#4", 466.16f}, {"Bb4", 466.16f},
                 {"C0", 16.35f}, {"H4", 0.0f},   {"A", 0.0f},     {"A10", 0.0f},    {"a4", 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.01f) << c.name;
}

}  // namespace
}  // namespace tavrill
