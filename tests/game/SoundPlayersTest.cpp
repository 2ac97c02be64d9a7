/*
 * Drives the music and effect players inside scenes and checks what reaches the audio system's
 * record of plays, stops and volume changes. The fixture opens a scene with both players, which
 * take their volumes from GlobalController at the start and write changes back to it, so that
 * state outlives a scene and is restored around each test. A test typically opens a scene, clears
 * the record if earlier sounds would disturb it, acts through a player and then reads events or
 * sounding voices. Clips come from the shared SoundBank and live as long as the process, so a test
 * can't assume they are still unmade.
 */
#include "content/Game.h"
#include "content/sound/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"
#include "support/AudioProbe.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

using eng::Audio;
using eng::AudioEvent;
using eng::PlayKind;

// Keeps the volumes in GlobalController from leaking between tests, since they are static and
// outlive every scene.
class SoundPlayersTest : public test::AudioFixture {
protected:
    // The start values are set before a test opens its scene, because the players read them when
    // they start.
    void SetUp() override {
        AudioFixture::SetUp();
        GlobalController::restoreStartValues();
    }
    // Restores the values again for whatever test runs next in this process, before the base
    // fixture is taken down.
    void TearDown() override {
        GlobalController::restoreStartValues();
        AudioFixture::TearDown();
    }

    /// Opens a scene holding the two players, as the game's scenes do.
    void openSoundScene(const std::string& name) {
        // The players are looked up by object name after the scene is open, so the names here must
        // match those addAudioManagers gives.
        openScene(name, [](eng::Scene& s) { content::sound::addAudioManagers(s); });
        bgm = eng::GameObject::find("BGMAudioManager")->getComponent<BGMAudioManagerScript>();
        se = eng::GameObject::find("SEAudioManager")->getComponent<SEAudioManagerScript>();
    }

    // Both point into the scene opened last and are not owned here. Once another scene replaces it
    // they must not be used, so look the players up again.
    BGMAudioManagerScript* bgm = nullptr;
    SEAudioManagerScript* se = nullptr;
};

TEST_F(SoundPlayersTest, TablesHoldOneClipPerValueInOrder) {
    openSoundScene("Home");
    const char* music[] = {"bgm_meadow",  "bgm_swamp",  "bgm_cave",   "bgm_desert", "bgm_snow",
                           "bgm_volcano", "bgm_forest", "bgm_castle", "bgm_home",   "bgm_credits"};
    // The size is asserted before the loop, because the loop also indexes the name list, which has
    // just one entry per enum value.
    ASSERT_EQ(bgm->bgm.size(), size_t(BGMAudioManagerScript::BGM_TYPE_COUNT));
    for (size_t i = 0; i < bgm->bgm.size(); ++i) {
        ASSERT_NE(bgm->bgm[i], nullptr);
        EXPECT_EQ(bgm->bgm[i]->name(), music[i]);
    }
    const char* effects[] = {"se_attack_swing",   "se_jump",          "se_landing",
                             "se_pistol1",        "se_pistol2",       "se_cartridge",
                             "se_syuriken",       "se_fire",          "se_machinegun",
                             "se_prepare_pistol", "se_magical_start", "se_magical_end",
                             "se_star_kirari",    "se_shain",         "se_sword_swing1",
                             "se_guiter",         "se_lazer"};
    ASSERT_EQ(se->se.size(), size_t(SEAudioManagerScript::SE_TYPE_COUNT));
    for (size_t i = 0; i < se->se.size(); ++i) {
        ASSERT_NE(se->se[i], nullptr);
        EXPECT_EQ(se->se[i]->name(), effects[i]);
    }
    ASSERT_EQ(se->se_damage.size(), size_t(SEAudioManagerScript::SE_DAMAGE_TYPE_COUNT));
    for (size_t i = 0; i < se->se_damage.size(); ++i) {
        ASSERT_NE(se->se_damage[i], nullptr);
        // The names count from one while the table counts from zero: index 3 is "se_damage4".
        EXPECT_EQ(se->se_damage[i]->name(), "se_damage" + std::to_string(i + 1));
    }
    // LAZER is the last of seventeen effects, index 16. The scene's table and the bank must hand
    // out the same clip object, not an equal copy.
    EXPECT_EQ(se->se[SEAudioManagerScript::LAZER], content::sound::SoundBank::get().se(16));
    // One past the end, and a negative index below, give null rather than a clip.
    EXPECT_EQ(content::sound::SoundBank::get().se(17), nullptr);
    EXPECT_EQ(content::sound::SoundBank::get().bgm(-1), nullptr);
}

TEST_F(SoundPlayersTest, PlayersStartAtTheStoredVolumesAndMakeNoSoundUntilAsked) {
    // Set before the scene opens: a value stored later would not show that the players pick it up
    // at the start.
    GlobalController::bgmvolume = 0.3f;
    GlobalController::sevolume = 0.7f;
    openSoundScene("Home");
    EXPECT_FLOAT_EQ(bgm->getVolume(), 0.3f);
    EXPECT_FLOAT_EQ(se->getVolume(), 0.7f);
    EXPECT_TRUE(Audio::playsOf("bgm_home").empty());
    EXPECT_EQ(Audio::soundingVoices(), 0u);
}

TEST_F(SoundPlayersTest, PlayBGMLoopsTheTrackAndRestartsItWhenAlreadyPlaying) {
    openSoundScene("MainGame");
    const eng::AudioClip* track = bgm->bgm[BGMAudioManagerScript::STAGE_CAVE];
    bgm->playBGM(track);
    // Lets the first play run for a while, then empties the record so that it holds just what the
    // second playBGM causes.
    frames(30);
    Audio::clearPlayed();
    bgm->playBGM(track);

    const auto& rec = Audio::played();
    ASSERT_EQ(rec.size(), 2u);
    // playBGM stops its source before it plays, and the order matters: a stop after the play would
    // silence the new track.
    EXPECT_EQ(rec[0].type, AudioEvent::Type::Stop);
    EXPECT_EQ(rec[1].type, AudioEvent::Type::Play);
    EXPECT_EQ(rec[1].clip, "bgm_cave");
    EXPECT_EQ(rec[1].source, "BGMAudioManager");
    EXPECT_EQ(rec[1].kind, PlayKind::Loop);
    // This is the start value of the music volume, as restored by the fixture.
    EXPECT_FLOAT_EQ(rec[1].volume, 0.1f);
    EXPECT_EQ(Audio::soundingVoices(), 1u) << "the old play ended";
    EXPECT_TRUE(bgm->audiosource->isPlaying());

    // Switching to a different track also replaces the old one, so the count of voices stays at
    // one.
    bgm->playBGM(bgm->bgm[BGMAudioManagerScript::STAGE_SNOW]);
    EXPECT_EQ(Audio::soundingVoices(), 1u);
    bgm->stopBGM();
    EXPECT_FALSE(bgm->audiosource->isPlaying());
    EXPECT_EQ(Audio::soundingVoices(), 0u);
}

TEST_F(SoundPlayersTest, EffectsInTheSameFrameSoundTogetherAndStopSESilencesThem) {
    openSoundScene("MainGame");
    bgm->playBGM(bgm->bgm[BGMAudioManagerScript::STAGE_MEADOW]);
    frames(1);
    // No frame runs between these calls, so the plays must carry the same frame number.
    se->playSE(se->se[SEAudioManagerScript::PISTOL1]);
    se->playSE(se->se[SEAudioManagerScript::PISTOL2]);
    // Goes to the source directly instead of through playSE, and still counts as the third
    // one-shot on it.
    se->audiosource->playOneShot(se->se_damage[SEAudioManagerScript::DAMAGE4]);

    auto one = Audio::playsOf("se_pistol1"), two = Audio::playsOf("se_pistol2");
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(one[0].frame, two[0].frame);
    EXPECT_EQ(one[0].kind, PlayKind::OneShot);
    EXPECT_EQ(se->audiosource->playingOneShots(), 3u);

    se->stopSE();
    EXPECT_EQ(se->audiosource->playingOneShots(), 0u);
    EXPECT_TRUE(bgm->audiosource->isPlaying()) << "the music has its own source";
    // The voice left is the music. Stopping the effects touches the effect source alone.
    EXPECT_EQ(Audio::soundingVoices(), 1u);
}

TEST_F(SoundPlayersTest, VolumeSwitchedOffInARunReachesTheNextScenesPlayers) {
    openSoundScene("MainGame");
    bgm->playBGM(bgm->bgm[BGMAudioManagerScript::STAGE_VOLCANO]);
    // The in-run sound switches: read, then turn off.
    if (bgm->getVolume() != 0) bgm->setVolome(0);
    if (se->getVolume() != 0) se->setVolome(0);
    EXPECT_FLOAT_EQ(GlobalController::bgmvolume, 0.0f);
    EXPECT_FLOAT_EQ(GlobalController::sevolume, 0.0f);
    // Changing the volume is recorded as an event of its own, so it comes last, after the play
    // above.
    EXPECT_EQ(Audio::played().back().type, AudioEvent::Type::Volume);

    // The next scene gets players of its own. Nothing is handed over from the old ones except
    // through GlobalController.
    eng::SceneManager::registerScene("CharacterSelect",
                                     [](eng::Scene& s) { content::sound::addAudioManagers(s); });
    eng::SceneManager::load("CharacterSelect");
    frames(1);
    EXPECT_EQ(Audio::soundingVoices(), 0u) << "the run's music ended with its scene";
    // Looked up afresh, since the fixture's pointers belong to the scene that was just replaced.
    auto* homeBgm = eng::GameObject::find("BGMAudioManager")->getComponent<BGMAudioManagerScript>();
    auto* homeSe = eng::GameObject::find("SEAudioManager")->getComponent<SEAudioManagerScript>();
    EXPECT_FLOAT_EQ(homeBgm->getVolume(), 0.0f);
    EXPECT_FLOAT_EQ(homeSe->getVolume(), 0.0f);

    homeBgm->playBGM(homeBgm->bgm[BGMAudioManagerScript::CHARACTER_SELECT]);
    auto plays = Audio::playsOf("bgm_home");
    // At volume zero the track is still started and recorded. Being muted changes the loudness,
    // not whether it plays.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.0f);

    // Switching back on restores the default.
    homeBgm->setVolome(0.1f);
    EXPECT_FLOAT_EQ(GlobalController::bgmvolume, 0.1f);
    EXPECT_FLOAT_EQ(homeBgm->getVolume(), 0.1f);
}

TEST_F(SoundPlayersTest, PlayerWithoutAnAudioSourceLogsOnceAndStaysQuiet) {
    // Adds the two scripts by hand and leaves out the audio sources that the usual setup would
    // give them.
    openScene("Broken", [](eng::Scene& s) {
        s.createObject("BGMAudioManager")->addComponent<BGMAudioManagerScript>();
        s.createObject("SEAudioManager")->addComponent<SEAudioManagerScript>();
    });
    auto* b = eng::GameObject::find("BGMAudioManager")->getComponent<BGMAudioManagerScript>();
    auto* e = eng::GameObject::find("SEAudioManager")->getComponent<SEAudioManagerScript>();
    // The clip tables must be filled here because addAudioManagers isn't used in this scene.
    // Without this, bgm[0] would index an empty table.
    content::sound::fillTables(*b);
    content::sound::fillTables(*e);
    b->playBGM(b->bgm[0]);
    // The second call is what shows that the message is logged once and not per play.
    b->playBGM(b->bgm[0]);
    e->playSE(e->se[0]);
    // Without a source the volume reads as zero, whatever value is stored.
    EXPECT_FLOAT_EQ(b->getVolume(), 0.0f);
    EXPECT_TRUE(Audio::played().empty());
    EXPECT_EQ(eng::Log::count("BGMAudioManagerScript: 'BGMAudioManager' has no audio source; the "
                              "music stays silent"),
              1);
    EXPECT_EQ(eng::Log::count("SEAudioManagerScript: 'SEAudioManager' has no audio source; "
                              "effects stay silent"),
              1);
    // Still the stored volume the next scene's players start with.
    b->setVolome(0.0f);
    // setVolome still writes the stored value when there is no source to apply it to.
    EXPECT_FLOAT_EQ(GlobalController::bgmvolume, 0.0f);
}

TEST_F(SoundPlayersTest, SilentRunsNeverSynthesize) {
    openSoundScene("MainGame");
    const eng::AudioClip* track = bgm->bgm[BGMAudioManagerScript::STAGE_FOREST];
    const eng::AudioClip* effect = se->se[SEAudioManagerScript::FIRE];
    // Clips live as long as the process: another test in it may have made these already.
    if (track->isReady() && effect->isReady()) GTEST_SKIP() << "made earlier in this process";
    // If just one of the two clips was made earlier, the test goes on. Comparing with the state
    // before the plays keeps it valid for both.
    const bool trackMade = track->isReady(), effectMade = effect->isReady();
    bgm->playBGM(track);
    se->playSE(effect);
    // Gives work put off to a later frame the chance to show up before the clips are checked
    // again.
    frames(2);
    EXPECT_EQ(track->isReady(), trackMade);
    EXPECT_EQ(effect->isReady(), effectMade);
}

TEST_F(SoundPlayersTest, OnASoundDeviceTheTrackAskedForIsReadyWhenItPlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver is chosen through the environment before the device opens, because SDL reads the
    // variable when its audio starts. Its dummy driver needs no sound hardware.
    Audio::open(eng::AudioOutput::Device);
    ASSERT_STREQ(Audio::backendName(), "sdl");
    openSoundScene("MainGame");
    // The background worker has started on the home music and the effects; the run's track is
    // made at once by the play that needs it.
    const eng::AudioClip* track = bgm->bgm[BGMAudioManagerScript::STAGE_CATSLE];
    bgm->playBGM(track);
    // Checked without running a frame in between, so playBGM itself must have waited for the
    // samples.
    EXPECT_TRUE(track->isReady());
    EXPECT_TRUE(bgm->audiosource->isPlaying());
    se->playSE(se->se[SEAudioManagerScript::SHAIN]);
    EXPECT_EQ(se->audiosource->playingOneShots(), 1u);
    // Ends the background synthesis, so that it doesn't keep running into the tests that follow.
    content::sound::SoundBank::get().stopWarmUp();
}

TEST_F(SoundPlayersTest, StateDumpListsWhatWasPlayed) {
    openSoundScene("MainGame");
    // The dump lists the record from here on, which is why the exact count of four below can hold.
    Audio::clearPlayed();
    bgm->playBGM(bgm->bgm[BGMAudioManagerScript::STAGE_DESERT]);
    se->playSE(se->se[SEAudioManagerScript::JUMP]);
    se->stopSE();
    // Parsing throws on malformed text, so a broken dump fails the test before its fields are
    // read.
    auto j = nlohmann::json::parse(content::dumpStateJson());
    const auto& sounds = j.at("sounds");
    ASSERT_EQ(sounds.size(),
              4u); // the music's stop before its play, the play, the effect, the stop
    // Entry 0 is the stop that playBGM makes before it starts the track, so the play itself is
    // entry 1.
    EXPECT_EQ(sounds[1].at("event"), "play");
    EXPECT_EQ(sounds[1].at("clip"), "bgm_desert");
    EXPECT_EQ(sounds[1].at("kind"), "loop");
    EXPECT_EQ(sounds[1].at("source"), "BGMAudioManager");
    EXPECT_EQ(sounds[2].at("clip"), "se_jump");
    EXPECT_EQ(sounds[2].at("kind"), "oneshot");
    EXPECT_EQ(sounds[3].at("event"), "stop");
    EXPECT_EQ(sounds[3].at("source"), "SEAudioManager");
}

} // namespace
