/*
 * Drives audio sources and the audio service through a real engine whose clock is stepped by hand,
 * so voices end at exact game times without a sound card. Plays are checked in the service's own
 * record, and a fake output notes the commands that a device would receive. Most tests run with no
 * output at all; the last one opens the OpenAL device on a driver that makes no sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tavrill {
namespace {

// Stands in for a sound device and notes what the service tells it.
struct FakeOutput : AudioOutput {
    // Lives outside the output because the service takes ownership of the output itself; the test
    // can still read the log and set failOpen from here.
    struct Calls {
        bool failOpen = false;
        std::vector<std::string> log;
        // Starts outside the valid range, so a volume the service really sent can be told from
        // none.
        float listener = -1.0f;
    };
    explicit FakeOutput(Calls& calls) : calls(calls) {}
    bool Open(std::string& error) override {
        if (calls.failOpen) error = "no sound device";
        return !calls.failOpen;
    }
    void Start(VoiceId v, const AudioClip& clip, const VoiceParams& p) override {
        // std::to_string writes a float with six decimals, which is why the expected lines read
        // "1.000000".
        calls.log.push_back("start " + std::to_string(v) + " " + clip.name + " " + std::to_string(p.volume));
    }
    void Change(VoiceId v, const VoiceParams& p) override {
        calls.log.push_back("change " + std::to_string(v) + " " + std::to_string(p.volume));
    }
    void Stop(VoiceId v) override { calls.log.push_back("stop " + std::to_string(v)); }
    void SetListenerVolume(float volume) override { calls.listener = volume; }
    Calls& calls;
};

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        Log::SetSink([this](LogLevel, const std::string& line) { logLines.push_back(line); });
        // Stepping advances in frames of 0.05 s, so Step(0.1) is two frames. The durations in the
        // tests are chosen around this.
        engine.SetFrameTime(0.05);
        object = GameObject::Create("Tree");
        source = object->AddComponent<AudioSource>();
    }
    // The sink captures this, and logLines is destroyed before the engine. Removing the sink first
    // keeps a line logged during engine teardown from reaching a dead vector.
    ~AudioTest() override { Log::SetSink({}); }

    static ClipPtr Clip(const char* name, const char* text) {
        auto parsed = ParseClipDesc(name, text);
        EXPECT_TRUE(parsed.Ok()) << parsed.error;
        return SynthesizeClip(parsed.desc);
    }

    FakeOutput::Calls calls;  // outlives the engine, whose teardown still stops voices
    // Must stay above audio: members are initialised in the order declared, and
    // AudioService::Current() is to be asked once the engine exists.
    Engine engine;
    std::vector<std::string> logLines;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
    AudioService& audio = AudioService::Current();
    ClipPtr chop = Clip("chop", "noise 0.08 lp=1500 decay & tone 140>60 0.1 decay");  // 0.1 s
    // The notes follow each other, so this lasts 0.07 + 0.25 = 0.32 s.
    ClipPtr coin = Clip("coin", "square B5 0.07 vol=0.4; square E6 0.25 decay vol=0.4");
};

TEST_F(AudioTest, EveryPlayIsRecordedHeadless) {
    source->Clip = chop;
    source->Volume = 0.8f;
    source->Pitch = 1.25f;
    source->Play();
    source->PlayOneShot(coin, 0.5f);
    audio.Play(coin, {0.3f, 1.0f, false});

    EXPECT_FALSE(audio.HasDevice());
    ASSERT_EQ(audio.Plays().size(), 3u);
    // The references into Plays() are taken after the last play, so the list no longer grows under
    // them.
    const AudioPlay& main = audio.Plays()[0];
    EXPECT_EQ(main.clip, "chop");
    EXPECT_FLOAT_EQ(main.volume, 0.8f);
    EXPECT_FLOAT_EQ(main.heardVolume, 0.8f);
    EXPECT_FLOAT_EQ(main.pitch, 1.25f);
    EXPECT_EQ(main.source, "Tree");
    EXPECT_EQ(main.sourceComponent, source);
    EXPECT_FALSE(main.oneShot);
    const AudioPlay& shot = audio.Plays()[1];
    EXPECT_EQ(shot.clip, "coin");
    EXPECT_FLOAT_EQ(shot.volume, 0.4f);  // source volume times the one-shot's scale
    EXPECT_TRUE(shot.oneShot);
    EXPECT_TRUE(audio.Plays()[2].source.empty());
    EXPECT_EQ(audio.PlaysOf("coin"), 2u);
}

TEST_F(AudioTest, ListenerVolumeZeroMutesWhatIsHeard) {
    ASSERT_TRUE(audio.UseOutput(std::make_unique<FakeOutput>(calls)));
    // A new output is told the current listener volume at once, before anything plays.
    EXPECT_FLOAT_EQ(calls.listener, 1.0f);

    audio.SetListenerVolume(0.0f);
    EXPECT_FLOAT_EQ(calls.listener, 0.0f);
    source->PlayOneShot(chop, 0.9f);
    audio.SetListenerVolume(0.5f);
    source->PlayOneShot(chop, 0.9f);
    audio.SetListenerVolume(7.0f);

    ASSERT_EQ(audio.Plays().size(), 2u);
    EXPECT_FLOAT_EQ(audio.Plays()[0].volume, 0.9f);  // still recorded as asked
    // The heard volume is fixed when the play is recorded: 0.9 * 0 for the first and 0.9 * 0.5 =
    // 0.45 for the second. The later change to 7 leaves both alone.
    EXPECT_FLOAT_EQ(audio.Plays()[0].heardVolume, 0.0f);
    EXPECT_FLOAT_EQ(audio.Plays()[1].heardVolume, 0.45f);
    EXPECT_FLOAT_EQ(audio.ListenerVolume(), 1.0f);  // clamped
    EXPECT_FLOAT_EQ(calls.listener, 1.0f);
}

TEST_F(AudioTest, VoicesLastTheirClipOnTheSteppedClock) {
    engine.StepFrames(1);
    source->Clip = chop;  // 0.1 s
    source->Play();
    engine.Step(0.05);
    EXPECT_TRUE(source->IsPlaying());
    engine.Step(0.05);
    EXPECT_FALSE(source->IsPlaying());

    source->Pitch = 2.0f;  // twice as fast: done after 0.05 s
    source->Play();
    engine.Step(0.05);
    EXPECT_FALSE(source->IsPlaying());

    source->Pitch = 1.0f;
    source->Loop = true;
    source->Play();
    // Ten times the clip's length, so only looping can keep the voice alive.
    engine.Step(1.0);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

TEST_F(AudioTest, PitchChangeMidPlayStretchesWhatIsLeft) {
    engine.StepFrames(1);
    source->Clip = Clip("long", "tone 440 0.4");
    source->Play();
    engine.Step(0.2);
    source->Pitch = 0.5f;  // reaches the voice at the next LateUpdate (0.25 s): 0.15 s left take 0.3 s
    // The slowed voice ends at 0.25 + 0.3 = 0.55 s after Play. This step reaches 0.5 s, past the
    // 0.4 s end at normal pitch, and the next one reaches 0.6 s.
    engine.Step(0.3);
    EXPECT_TRUE(source->IsPlaying());
    engine.Step(0.1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, SettingsReachAPlayingVoiceAndDisablingStopsIt) {
    ASSERT_TRUE(audio.UseOutput(std::make_unique<FakeOutput>(calls)));
    engine.StepFrames(1);
    source->Clip = chop;
    source->Loop = true;
    source->Play();
    source->PlayOneShot(coin);
    source->Volume = 0.25f;
    engine.StepFrames(1);
    engine.StepFrames(1);  // unchanged settings send nothing more
    // Disabling stops the one-shot as well as the main voice. The coin still has sound left here,
    // since only two frames (0.1 s) of its 0.32 s have passed.
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0u);
    // The volume change goes to voice 1 alone; a one-shot keeps the volume it started with.
    std::vector<std::string> expected = {"start 1 chop 1.000000", "start 2 coin 1.000000", "change 1 0.250000",
                                         "stop 1", "stop 2"};
    EXPECT_EQ(calls.log, expected);
}

TEST_F(AudioTest, DestroyedSourceAndCloneAreSilent) {
    engine.StepFrames(1);
    source->Clip = chop;
    source->Loop = true;
    source->Play();
    // Copied while the original is playing: the settings carry over, but the running voice stays
    // with the original.
    GameObject* copy = Instantiate(*object);
    auto* copiedSource = copy->GetComponent<AudioSource>();
    EXPECT_FALSE(copiedSource->IsPlaying());
    EXPECT_EQ(copiedSource->Clip, chop);
    EXPECT_TRUE(copiedSource->Loop);
    Destroy(object);
    engine.StepFrames(1);
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* ambience = GameObject::Create("Ambience");
    // Adding a component to an active object wakes it at once, before PlayOnAwake could be set.
    // Inactive, it waits until the fields are filled in.
    ambience->SetActive(false);
    auto* loop = ambience->AddComponent<AudioSource>();
    loop->Clip = chop;
    loop->Loop = true;
    loop->PlayOnAwake = true;
    EXPECT_EQ(audio.Plays().size(), 0u);
    ambience->SetActive(true);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(audio.Plays().back().source, "Ambience");
}

TEST_F(AudioTest, MissingDeviceLogsOneLineAndStaysSilent) {
    calls.failOpen = true;
    EXPECT_FALSE(audio.UseOutput(std::make_unique<FakeOutput>(calls)));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("no sound device"), std::string::npos);
    EXPECT_FALSE(audio.HasDevice());
    source->Clip = chop;
    source->Play();
    // Without a device the voice is still timed and recorded, so game code that asks IsPlaying
    // behaves the same.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(audio.Plays().size(), 1u);
    EXPECT_TRUE(calls.log.empty());

    source->Clip = nullptr;
    source->Play();  // data without a clip: a warning, not a crash
    EXPECT_EQ(logLines.size(), 2u);
}

// The real OpenAL path, on OpenAL Soft's null driver so no sound card is needed.
TEST_F(AudioTest, OpenAlDevicePlaysAndReclaimsVoices) {
    // Has to come before OpenDevice, because OpenAL Soft reads the variable when it picks its
    // driver.
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (!audio.OpenDevice()) GTEST_SKIP() << "OpenAL Soft null driver unavailable";
    engine.StepFrames(1);
    audio.SetListenerVolume(0.5f);
    source->Clip = chop;
    for (int i = 0; i < 40; ++i) source->PlayOneShot(coin);  // more than the device's voices
    source->Play();
    engine.Step(0.5);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0u);
    // Plays that found no free voice are recorded too: 40 one-shots and the main one.
    EXPECT_EQ(audio.Plays().size(), 41u);
    // The warning appears once, not once for each play turned away.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("voices busy") != std::string::npos; }),
              1);
}

}  // namespace
}  // namespace tavrill
