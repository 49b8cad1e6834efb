// Audio sources on the silent device: what plays, for how long, pause, priority and clips.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "TestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backends/sdl/SdlWindowSystem.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/core/World.h"
#include "platform/services/ApplicationFocus.h"

using namespace kestra;
using namespace kestra::test;

namespace {
// A mono 16-bit WAV of `seconds` of a constant level at 24 kHz.
std::string Wav(double seconds, int16_t level = 8000) {
    // Half a second gives 12000 frames and, at two bytes a frame, 24000 bytes of sound.
    const uint32_t rate = 24000, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
    std::string s;
    // The numbers are copied as they lie in memory. WAV stores them low byte first, so this relies
    // on a little-endian machine.
    auto put32 = [&](uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
    s += "RIFF";
    // The size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data chunk's header make 36, then the samples. Half a second gives 24036.
    put32(36 + bytes);
    s += "WAVEfmt ";
    put32(16);
    // Format 1 is plain PCM, and the next 1 is the channel count. The byte rate, the 2 bytes per
    // frame and the 16 bits per sample below must agree with them.
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    s += "data";
    put32(bytes);
    for (uint32_t i = 0; i < frames; ++i) put16(static_cast<uint16_t>(level));
    return s;
}

class AudioTest : public EngineTest {
  protected:
    // The clips have to be on disk before the scene loads, since loading looks them up. One is
    // named with its extension and one without; both ways must find the file. The broken file is
    // used by no source here, so the scene loads without errors.
    void SetUp() override {
        EngineTest::SetUp();
        dir.Write("content/audio/beep.wav", Wav(0.5));
        dir.Write("content/audio/music.wav", Wav(0.25));
        dir.Write("content/audio/broken.wav", "not a wave");
        WriteScene("Sound", R"({"objects": [
            {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true, "volume": 0.5}]},
            {"name": "Fx", "components": [{"type": "AudioSource", "clip": "beep.wav", "playOnAwake": false}]}]})");
        MakeEngine();
        std::vector<std::string> errors;
        engine->scenes().LoadSceneNow("Sound", &errors);
        ASSERT_TRUE(errors.empty()) << errors[0];
    }
    AudioSource* Source(const std::string& name) {
        // The flag makes the search take in inactive objects, so a source can still be reached
        // after its object was switched off.
        return engine->world().Find(name, true)->GetComponent<AudioSource>();
    }
    AudioSystem& Mixer() { return engine->Service<AudioSystem>(); }
};
}  // namespace

TEST_F(AudioTest, HeadlessRunsOpenNoDeviceButSoundsPlayAndEnd) {
    EXPECT_FALSE(Mixer().deviceOpen());
    EXPECT_TRUE(Source("Music")->isPlaying()) << "playOnAwake";
    AudioSource* fx = Source("Fx");
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    EXPECT_TRUE(fx->isPlaying());
    Frames(24);  // 0.4 s
    EXPECT_TRUE(fx->isPlaying());
    // 36 frames in all, or 0.6 s, against a clip of 0.5 s.
    Frames(12);
    EXPECT_FALSE(fx->isPlaying()) << "a half-second clip is over after 0.6 s";
    EXPECT_TRUE(Source("Music")->isPlaying()) << "a loop goes on";
    EXPECT_EQ(Mixer().PlayCount("beep.wav"), 1);
    EXPECT_EQ(Mixer().PlayCount("music"), 1);
    // A level of 8000 out of 32768 is about 0.24, and the music at half volume is still about
    // 0.12.
    EXPECT_GT(Mixer().peak(), 0.1f);
}

TEST_F(AudioTest, GlobalPauseHoldsEverySoundWhereItIs) {
    AudioSource* fx = Source("Fx");
    fx->Play();
    AudioListener::SetPause(true);
    // A full second, twice the clip's length: had time gone on for the sound, it would be over.
    // The 36 frames after the pause are enough to play it to its end.
    Frames(60);
    EXPECT_TRUE(fx->isPlaying());
    AudioListener::SetPause(false);
    Frames(36);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(AudioTest, StopAndDisablingEndSoundsAndOneShotsLayer) {
    AudioSource* fx = Source("Fx");
    fx->PlayOneShot(AudioClip::Load("beep"));
    fx->PlayOneShot(AudioClip::Load("beep"), 0.5f);
    EXPECT_FALSE(fx->isPlaying()) << "one-shots are not the source's clip";
    // The looping music and the two one-shots. Stop then ends both one-shots as well, although
    // isPlaying does not count them, and leaves the music's voice.
    EXPECT_EQ(Mixer().voiceCount(), 3);
    fx->Stop();
    EXPECT_EQ(Mixer().voiceCount(), 1);
    Source("Music")->gameObject()->SetActive(false);
    EXPECT_EQ(Mixer().voiceCount(), 0);
    Source("Music")->gameObject()->SetActive(true);
    EXPECT_EQ(Mixer().voiceCount(), 1) << "playOnAwake plays again on activation";
    ASSERT_FALSE(Mixer().played().empty());
    // The newest entry is the music's, played once more by the activation.
    EXPECT_EQ(Mixer().played().back().object, "Music");
}

TEST_F(AudioTest, WhenAllVoicesAreBusyTheLeastImportantGivesWay) {
    AudioSource* fx = Source("Fx");
    AudioClip beep = AudioClip::Load("beep");
    // A higher number means less important.
    fx->priority = 200;
    // The music already holds a voice, so the last of these finds none free and has to take the
    // place of another. The total stays at the limit.
    for (int i = 0; i < AudioSystem::kMaxVoices; ++i) fx->PlayOneShot(beep);
    EXPECT_EQ(Mixer().voiceCount(), AudioSystem::kMaxVoices);
    fx->priority = 250;
    fx->PlayOneShot(beep);
    // The count has not moved: a sound that gets no voice is not counted as played.
    EXPECT_EQ(Mixer().PlayCount("beep"), AudioSystem::kMaxVoices)
        << "less important than every voice: dropped";
    AudioSource* music = Source("Music");
    // The other end of the scale: with priority 0 the music gets a voice although all are taken.
    music->priority = 0;
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Mixer().voiceCount(), AudioSystem::kMaxVoices);
}

TEST_F(AudioTest, MissingOrBrokenClipsAreErrorsNamingThem) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load("nothing"));
    EXPECT_TRUE(log.Contains("audio clip 'nothing' does not exist"));
    // This file exists, so the complaint is about its contents, unlike the one above.
    EXPECT_FALSE(AudioClip::Load("broken"));
    EXPECT_TRUE(log.Contains("broken.wav: not a readable WAV file"));
    WriteScene("Bad",
               R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "gone"}]}]})");
    std::vector<std::string> errors;
    engine->scenes().LoadSceneNow("Bad", &errors);
    // One error for the one bad source, given to the caller and naming the clip.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("audio clip 'gone'"), std::string::npos) << errors[0];
}

TEST_F(AudioTest, ClipsAreConvertedToTheMixRate) {
    AudioClip c = AudioClip::Load("beep");
    ASSERT_TRUE(c);
    // The length must survive the conversion. If the 12000 frames were kept but counted at 48 kHz,
    // for instance, the clip would last 0.25 s.
    EXPECT_NEAR(c.length(), 0.5f, 0.01f);
}

TEST_F(AudioTest, LosingFocusPausesTimeAndSoundUntilTheGameResumes) {
    ApplicationFocus& focus = engine->Service<ApplicationFocus>();
    std::vector<bool> seen;
    // The game shows its pause menu on the loss: the pause is its own from then on.
    focus.onFocusChanged.AddListener([&](bool on) {
        seen.push_back(on);
        if (!on) focus.KeepPaused();
    });
    focus.SetFocused(false);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause());
    focus.SetFocused(true);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "regaining focus resumes nothing the game keeps paused";
    EXPECT_TRUE(AudioListener::pause());
    // The listener hears of both changes, in order, even though the second resumes nothing.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(AudioTest, FocusBackGivesBackAPauseNoScreenTookOver) {
    ApplicationFocus& focus = engine->Service<ApplicationFocus>();
    // Half speed, not the usual 1, so that giving back the earlier scale can be told from merely
    // setting it to 1.
    Time::SetTimeScale(0.5f);
    AudioListener::SetPause(false);
    focus.SetFocused(false);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause());
    focus.SetFocused(true);
    EXPECT_EQ(Time::timeScale(), 0.5f) << "a menu without a pause menu is not left frozen";
    EXPECT_FALSE(AudioListener::pause());
}

// A mix that runs past the end of a one-shot: the clip's own samples up to its end, silence after
// it, and the voice gone. Odd lengths leave no sample out.
TEST_F(AudioTest, AMixPastTheEndOfAClipHoldsItsSamplesThenSilence) {
    // The loop would be added to the output; without it, the mix is the one clip sample for
    // sample. No frame is run in this test, so Mix alone moves the clip on.
    Source("Music")->Stop();
    AudioSource* fx = Source("Fx");
    fx->Play();
    const std::vector<float>& clip = fx->clip.samples->data;
    // The samples lie as left and right pairs, so a frame is two floats.
    const size_t clipFrames = clip.size() / 2;
    // Stops 7 frames short of the end, so that the next mix has to cross it.
    const size_t before = clipFrames - 7;
    std::vector<float> out(2 * before);
    Mixer().Mix(out.data(), before);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], clip[i]) << "sample " << i;
    ASSERT_TRUE(fx->isPlaying());
    const size_t after = 21;
    // Filled with a value no mix would give, so that a sample Mix leaves unwritten shows up
    // instead of passing for silence.
    out.assign(2 * after, -5.0f);
    Mixer().Mix(out.data(), after);
    // The 7 frames left over are 14 samples. The other 14 of the 21 frames must be silent.
    for (size_t i = 0; i < 14; ++i) EXPECT_FLOAT_EQ(out[i], clip[2 * before + i]) << "sample " << i;
    for (size_t i = 14; i < 2 * after; ++i) EXPECT_EQ(out[i], 0.0f) << "sample " << i;
    EXPECT_FALSE(fx->isPlaying());
    float loudest = 0;
    for (float v : clip) loudest = std::max(loudest, std::fabs(v));
    EXPECT_FLOAT_EQ(Mixer().peak(), loudest);
}

// A system device opens once the first frame is done, so that opening it (sound servers are
// tried in turn) does not hold back the first picture; sound keeps time until then.
TEST_F(AudioTest, ASystemDeviceOpensAfterTheFirstFrame) {
    // SDL's dummy driver opens without any sound hardware, so the test also runs on machines that
    // have none.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowSystem::Install(&SdlWindowSystem());
    {
        // Lives in a block of its own, so that the system and its device are gone before the
        // window system under them is taken away.
        AudioSystem system(AudioDeviceKind::System);
        EXPECT_FALSE(system.deviceOpen());
        Frames(1);
        EXPECT_FALSE(system.deviceOpen()) << "not before the first frame is on the screen";
        Frames(1);
        EXPECT_TRUE(system.deviceOpen());
        EXPECT_EQ(system.deviceName(), "dummy");
    }
    // The window system and the environment variable belong to the whole process; left in place,
    // they would carry over into later tests, and the next one demands that no window system is
    // installed.
    WindowSystem::Install(nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

// Without a window system (a headless process never loads one) a system device cannot open:
// sound stays silent and keeps time, and the log says why.
TEST_F(AudioTest, WithoutAWindowSystemTheSystemDeviceStaysSilent) {
    ASSERT_EQ(WindowSystem::Installed(), nullptr);
    LogCapture log;
    AudioSystem system(AudioDeviceKind::System);
    // One frame more than the two after which the device opened in the test above, so the silence
    // is not just a matter of waiting.
    Frames(3);
    EXPECT_FALSE(system.deviceOpen());
    EXPECT_EQ(system.deviceName(), "silent");
    EXPECT_TRUE(log.Contains("audio: no sound device (no window system is loaded); sound is silent"));
}

// Taking the window system away takes its sound device with it: a later system device stays
// silent instead of asking a back end that is gone.
TEST_F(AudioTest, AWindowSystemTakenAwayOpensNoMoreDevices) {
    WindowSystem::Install(&SdlWindowSystem());
    // Installed and taken away before the audio system is made: what counts is the window system
    // present when the device would open.
    WindowSystem::Install(nullptr);
    LogCapture log;
    AudioSystem system(AudioDeviceKind::System);
    Frames(3);
    EXPECT_FALSE(system.deviceOpen());
    EXPECT_EQ(system.deviceName(), "silent");
    EXPECT_TRUE(log.Contains("audio: no sound device (no window system is loaded); sound is silent"));
}
