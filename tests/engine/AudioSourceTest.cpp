/*
 * Plays clips through AudioSource components and checks the outcome from two sides: the record of
 * events that Audio keeps, and the voices still sounding. The source turns its calls into voices
 * and records, with its own clip and its one-shots tracked apart. Most tests run on the silent
 * backend, where sounds end as frames pass; some install a probe to look at single voices, and two
 * open the sound device. Backend and record are reached through static Audio calls, so a test that
 * needs another backend sets it up before it plays.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/AudioProbe.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using eng::Audio;
using eng::AudioEvent;
using eng::AudioSource;
using eng::PlayKind;

// The fixture owns the clips and sources get bare pointers to them, so a clip has to live as long
// as it should sound: freeing it ends its voices.
class AudioSourceTest : public test::AudioFixture {
protected:
    // The first call opens a scene and later ones add to the active one, so several sources can
    // live side by side. The object's name is what records and warnings show as the source.
    AudioSource* makeSource(const std::string& objectName) {
        eng::Scene* scene = eng::SceneManager::activeScene();
        if (!scene) scene = &openScene("AudioScene");
        return scene->createObject(objectName)->addComponent<AudioSource>();
    }
    std::unique_ptr<eng::AudioClip> loop = test::silentClip("loop", 2.0);
    std::unique_ptr<eng::AudioClip> blip = test::silentClip("blip", 0.1);
    std::unique_ptr<eng::AudioClip> boom = test::silentClip("boom", 0.3);
};

TEST_F(AudioSourceTest, RecordsWhatWasPlayedWithSourceKindVolumeAndFrame) {
    AudioSource* music = makeSource("Music");
    music->setVolume(0.5f);
    music->setClip(loop.get());
    music->setLoop(true);
    frames(3);
    Audio::clearPlayed();
    // Read after the frames have run and just before playing. No frame passes between here and the
    // calls below, so the play must carry exactly this number.
    int64_t frame = eng::Time::frameCount();
    music->play();
    music->playOneShot(blip.get(), 0.5f);
    music->stop();

    const auto& rec = Audio::played();
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[0].type, AudioEvent::Type::Play);
    EXPECT_EQ(rec[0].clip, "loop");
    EXPECT_EQ(rec[0].source, "Music");
    EXPECT_EQ(rec[0].sourceId, music->id());
    EXPECT_EQ(rec[0].kind, PlayKind::Loop);
    EXPECT_FLOAT_EQ(rec[0].volume, 0.5f);
    EXPECT_EQ(rec[0].frame, frame);
    EXPECT_EQ(rec[1].clip, "blip");
    EXPECT_EQ(rec[1].kind, PlayKind::OneShot);
    // The one-shot's own 0.5 times the source's 0.5.
    EXPECT_FLOAT_EQ(rec[1].volume, 0.25f);
    EXPECT_EQ(rec[2].type, AudioEvent::Type::Stop);
    EXPECT_EQ(rec[2].source, "Music");
    EXPECT_EQ(Audio::playsOf("blip").size(), 1u);

    Audio::clearPlayed();
    EXPECT_TRUE(Audio::played().empty());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipWhileOneShotsGoOn) {
    auto probe = std::make_unique<test::ProbeAudioBackend>();
    // Taken before the move, because install takes over the ownership. The pointer is good only as
    // long as the probe stays installed.
    auto* backend = probe.get();
    Audio::install(std::move(probe));
    AudioSource* s = makeSource("Music");
    s->setClip(loop.get());
    s->setLoop(true);
    s->play();
    s->playOneShot(blip.get());
    s->play();

    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->playingOneShots(), 1u);
    // The first play was ended by the second; the one-shot is untouched.
    EXPECT_EQ(backend->soundingVoices(), 2u);
    EXPECT_EQ(Audio::playsOf("loop").size(), 2u);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopSilencesEveryOne) {
    AudioSource* s = makeSource("Effects");
    s->playOneShot(blip.get());
    s->playOneShot(boom.get());
    EXPECT_EQ(s->playingOneShots(), 2u);
    EXPECT_EQ(Audio::soundingVoices(), 2u);
    // isPlaying speaks only for the clip given to setClip, so code that waits for one-shots has to
    // look at playingOneShots.
    EXPECT_FALSE(s->isPlaying()) << "one-shots are not the source's own clip";

    s->stop();
    EXPECT_EQ(s->playingOneShots(), 0u);
    EXPECT_EQ(Audio::soundingVoices(), 0u);
    EXPECT_EQ(Audio::played().back().type, AudioEvent::Type::Stop);
}

TEST_F(AudioSourceTest, SilentBackendTimesOneShotsAndOncePlaysByTheirLength) {
    AudioSource* s = makeSource("Effects");
    s->setClip(boom.get()); // 0.3 s: 18 frames at 60 a second
    s->setLoop(false);
    s->play();
    s->playOneShot(blip.get()); // 0.1 s: 6 frames
    frames(5);
    EXPECT_EQ(s->playingOneShots(), 1u);
    frames(1);
    EXPECT_EQ(s->playingOneShots(), 0u);
    EXPECT_TRUE(s->isPlaying());
    // 5 + 1 + 12 makes the 18 frames of the 0.3 s clip. The one-shot running out at frame 6 must
    // not have ended it early.
    frames(12);
    EXPECT_FALSE(s->isPlaying());

    s->setLoop(true);
    s->play();
    // More than 3 s, over ten times the clip's length.
    frames(200);
    EXPECT_TRUE(s->isPlaying()) << "a loop never ends by itself";
}

TEST_F(AudioSourceTest, VolumeChangeReachesSoundsAlreadyPlaying) {
    auto probe = std::make_unique<test::ProbeAudioBackend>();
    auto* backend = probe.get();
    Audio::install(std::move(probe));
    AudioSource* s = makeSource("Mixed");
    s->setClip(loop.get());
    s->setLoop(true);
    s->play();
    s->playOneShot(blip.get(), 0.5f);
    s->setVolume(0.4f);

    ASSERT_EQ(backend->voices.size(), 2u);
    // The loop was started first and is expected first, so this relies on the probe listing its
    // voices in the order they were played.
    auto it = backend->voices.begin();
    EXPECT_FLOAT_EQ(it->second.volume, 0.4f);
    ++it;
    EXPECT_FLOAT_EQ(it->second.volume, 0.2f) << "a one-shot keeps its own scale";
    EXPECT_EQ(Audio::played().back().type, AudioEvent::Type::Volume);
}

// Values outside 0 to 1 go to the nearer end. NaN needs its own case, since every ordered
// comparison with it is false and a plain clamp would let it through; it becomes 0 and is logged.
TEST_F(AudioSourceTest, VolumeIsClampedAndNotANumberIsSilence) {
    AudioSource* s = makeSource("Src");
    struct Case {
        float in, out;
    } cases[] = {{0.25f, 0.25f},
                 {-1.0f, 0.0f},
                 {3.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto c : cases) {
        s->setVolume(c.in);
        EXPECT_FLOAT_EQ(s->volume(), c.out) << c.in;
    }
    EXPECT_TRUE(eng::Log::containsFragment("not a number"));
}

TEST_F(AudioSourceTest, MissingClipWarnsAndPlaysNothing) {
    AudioSource* s = makeSource("Src");
    s->play();
    s->playOneShot(nullptr);
    EXPECT_TRUE(Audio::played().empty());
    EXPECT_EQ(Audio::soundingVoices(), 0u);
    EXPECT_EQ(eng::Log::count("audio: 'Src' was asked to play without a clip"), 1);
    EXPECT_EQ(eng::Log::count("audio: 'Src' was asked to play a one-shot without a clip"), 1);
}

TEST_F(AudioSourceTest, DestroyingTheObjectOrChangingSceneEndsItsSounds) {
    AudioSource* a = makeSource("A");
    a->setClip(loop.get());
    a->setLoop(true);
    a->play();
    a->playOneShot(boom.get());
    AudioSource* b = makeSource("B");
    b->setClip(loop.get());
    b->setLoop(true);
    b->play();
    frames(1);
    ASSERT_EQ(Audio::soundingVoices(), 3u);

    // The 0.3 s one-shot would still have most of its time left after the next frame, so the fall
    // from three voices to one comes from the destruction and not from sounds running out.
    eng::GameObject::destroy(&a->gameObject());
    frames(1);
    EXPECT_EQ(Audio::soundingVoices(), 1u);

    eng::SceneManager::registerScene("Next", [](eng::Scene&) {});
    eng::SceneManager::load("Next");
    frames(1);
    EXPECT_EQ(Audio::soundingVoices(), 0u);
    EXPECT_EQ(Audio::played().back().type, AudioEvent::Type::Stop);
    EXPECT_EQ(Audio::played().back().source, "B");
}

TEST_F(AudioSourceTest, FreeingAClipEndsItsVoices) {
    AudioSource* s = makeSource("Src");
    auto temp = test::silentClip("temp", 1.0);
    s->playOneShot(temp.get());
    ASSERT_EQ(Audio::soundingVoices(), 1u);
    // No frame runs between this and the check, so the voice has to end while the clip is being
    // destroyed; otherwise it would be left with a clip that no longer exists.
    temp.reset();
    EXPECT_EQ(Audio::soundingVoices(), 0u);
}

TEST_F(AudioSourceTest, SoundDeviceThroughTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the variable when its audio starts, so it must be set before this call. The dummy
    // driver opens without any sound hardware.
    Audio::open(eng::AudioOutput::Device);
    ASSERT_STREQ(Audio::backendName(), "sdl");
    EXPECT_FALSE(Audio::silent());
    AudioSource* s = makeSource("Music");
    s->setClip(loop.get());
    s->setLoop(true);
    s->setVolume(0.3f);
    s->play();
    s->playOneShot(blip.get());
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->playingOneShots(), 1u);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::soundingVoices(), 0u);

    // Opening the device again keeps it; closing falls back to silence.
    Audio::open(eng::AudioOutput::Device);
    EXPECT_STREQ(Audio::backendName(), "sdl");
    Audio::close();
    EXPECT_STREQ(Audio::backendName(), "null");
}

TEST_F(AudioSourceTest, NoSoundDeviceWarnsOnceAndCarriesOnSilently) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio::open(eng::AudioOutput::Device);
    // Put back as soon as open has run, so later tests in the process don't inherit the bad driver
    // name. A variable that was not set is removed again, as an empty value is not the same as
    // none.
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");

    EXPECT_STREQ(Audio::backendName(), "null");
    EXPECT_TRUE(Audio::silent());
    // Counted by hand to match the level as well as the text. The failed open must tell of the
    // missing device once, and playing on afterwards still has to work.
    int warnings = 0;
    for (const auto& e : eng::Log::entries())
        if (e.level == eng::LogLevel::Warning &&
            e.text.find("audio: no sound device") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);

    AudioSource* s = makeSource("Music");
    s->setClip(loop.get());
    s->play();
    EXPECT_EQ(Audio::playsOf("loop").size(), 1u) << "plays are still recorded";
}

} // namespace
