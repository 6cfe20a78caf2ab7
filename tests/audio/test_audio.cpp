// SPDX-License-Identifier: MIT
#include "AudioFixtures.h"
#include "AudioTestEnv.h"

#include "audio/EngineHum.h"
#include "audio/GameMusic.h"
#include "audio/GameSound.h"
#include "audio/AudioOutput.h"
#include "audio/Mixer.h"
#include "audio/TrackPlayer.h"
#include "platform/AudioDevice.h"
#include "audio/EffectPlayer.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "sys/AssetFiles.h"
#include "sys/Resources.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Plays into the dummy driver even when run by hand on a machine with sound.
class DummyDriver : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SetAudioDeviceOpener(OpenAudioDevice);
    }
};
const auto* const s_dummyDriver = ::testing::AddGlobalTestEnvironment(new DummyDriver);

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::vector<int> PlayingTracks()
{
    std::vector<int> playing;
    for (int i = 0; i < GameMusic::kTrackCount; ++i)
        if (GameMusic::apMusic[i] && GameMusic::apMusic[i]->IsPlaying())
            playing.push_back(i);
    return playing;
}

class Effects : public AudioTest {};

TEST_F(Effects, TheSwitchSilencesEveryEffectAndOneEffectPlaysOnce)
{
    ASSERT_TRUE(fixtures::WriteAiff(Sound("Beep.AIFF"), 0.6));
    ASSERT_TRUE(fixtures::WriteAiff(Sound("Tick.AIFF"), 0.6, 990.0));
    GameSound beep("Beep.AIFF");
    GameSound tick("Tick.AIFF");
    EXPECT_TRUE(GameSound::fSoundOn) << "a fresh store has effects on";

    GameSound::SetVolume(false);
    beep.Play();
    tick.Play();
    EXPECT_EQ(AudioPlayingEffectCount(), 0);

    GameSound::SetVolume(true);
    beep.Play();
    beep.Play(); // a second throttle step while the first click still sounds
    EXPECT_TRUE(beep.IsPlaying());
    EXPECT_EQ(AudioPlayingEffectCount(), 1);
    tick.Play();
    EXPECT_EQ(AudioPlayingEffectCount(), 2);

    // Once it has finished, the same effect plays again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (beep.IsPlaying() && std::chrono::steady_clock::now() < deadline)
        Wait(0.01);
    EXPECT_FALSE(beep.IsPlaying());
    beep.Play();
    EXPECT_TRUE(beep.IsPlaying());
}

TEST_F(Effects, MissingOrBrokenFilesAreSilent)
{
    ASSERT_TRUE(WriteBytes(Sound("Broken.AIFF"), "FORM\0\0\0\x04"
                                                 "AIFFnot really"));
    GameSound::SetVolume(true);
    testing::internal::CaptureStderr();
    {
        GameSound missing("Missing.AIFF");
        GameSound broken("Broken.AIFF");
        GameSound escaping("../Music/Missing.AIFF");
        for (GameSound* sound : {&missing, &broken, &escaping}) {
            sound->Play();
            EXPECT_FALSE(sound->IsPlaying());
        }
    }
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(AudioPlayingEffectCount(), 0);
    EXPECT_NE(log.find("Broken.AIFF"), std::string::npos) << "a file that is there but unreadable is worth a line";
    EXPECT_EQ(log.find("Missing.AIFF"), std::string::npos) << log;
}

// The mixer decodes an effect whole into memory: a sparse 32 GB file under an
// effect's name, or one as large under a track's, is refused unread.
TEST_F(Effects, HugeSoundAndMusicFilesAreRefusedUnread)
{
    ASSERT_TRUE(WriteBytes(Sound("Huge.AIFF"), "FORM\xFF\xFF\xFF\xF8"
                                               "AIFF"));
    ASSERT_EQ(truncate(Sound("Huge.AIFF").c_str(), off_t(32LL << 30)), 0);
    ASSERT_TRUE(WriteBytes(Music("Huge.mp3"), "ID3"));
    ASSERT_EQ(truncate(Music("Huge.mp3").c_str(), off_t(32LL << 30)), 0);
    GameSound::SetVolume(true);
    testing::internal::CaptureStderr();
    {
        GameSound sound("Huge.AIFF");
        sound.Play();
        EXPECT_FALSE(sound.IsPlaying());
        TrackPlayer music("Huge.mp3");
        music.Play();
        EXPECT_FALSE(music.IsPlaying());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find("Huge.AIFF (larger than"), std::string::npos) << log;
    EXPECT_NE(log.find("Huge.mp3 (larger than"), std::string::npos) << log;
}

// A large effect is decoded on a thread of its own from its creation, so
// its first play does not decode it on the caller's thread.
TEST_F(Effects, ALargeEffectIsDecodedAheadAndPlays)
{
    ASSERT_TRUE(fixtures::WriteAiff(Sound("Long.AIFF"), 30.0)); // 1.3 MB at 22050 Hz
    GameSound::SetVolume(true);
    EffectPlayer player("Long.AIFF");
    EXPECT_TRUE(player.Load());
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EffectPlayer unused("Long.AIFF"); // one never played is waited for as it goes
}

class MusicTracks : public AudioTest {
protected:
    void WriteTracks(double seconds)
    {
        for (const GameMusic::Track& track : GameMusic::aMusicFile)
            ASSERT_TRUE(fixtures::WriteMp3(Music(track.szFile), seconds));
    }
    // What the game does at each race start.
    static void StartRace()
    {
        GameMusic::SetTrackVolume(GameSettings::GetFloatParam(SettingKey::kMusicVolume));
        GameMusic::StartTrack();
    }
};

TEST_F(MusicTracks, TracksTakeTurnsAcrossRacesAndRuns)
{
    WriteTracks(0.5);
    StartRace();
    EXPECT_EQ(GameMusic::itrackCurrent, 0) << "a fresh store plays the first track";
    EXPECT_EQ(PlayingTracks(), std::vector<int>{0});
    GameMusic::StopTrack();
    EXPECT_TRUE(PlayingTracks().empty());

    StartRace();
    EXPECT_EQ(PlayingTracks(), std::vector<int>{1});
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMusicLastTrackIndex), 1);
    GameMusic::StopTrack();

    NewRun(); // the next run goes on from the stored index
    StartRace();
    EXPECT_EQ(PlayingTracks(), std::vector<int>{2});
    GameMusic::StopTrack();
    StartRace();
    GameMusic::StopTrack();
    StartRace();
    EXPECT_EQ(PlayingTracks(), std::vector<int>{0}) << "the fifth race plays the first track again";

    // Abandoning a race and starting the next plays only the next track.
    GameMusic::StopTrack();
    StartRace();
    EXPECT_EQ(PlayingTracks(), std::vector<int>{1});
}

TEST_F(MusicTracks, EachTrackPlaysAtTheMusicVolumeTimesItsFactor)
{
    WriteTracks(0.5);
    // The stored default music volume is 0.5; the factors are 1.0, 0.5, 0.7, 0.7.
    const int expected[GameMusic::kTrackCount] = {64, 32, 44, 44};
    for (int level : expected) {
        StartRace();
        EXPECT_EQ(AudioMusicMixerLevel(), level) << "track " << GameMusic::itrackCurrent;
        GameMusic::StopTrack();
    }
    // A volume change reaches the playing track at once.
    StartRace();
    GameMusic::SetTrackVolume(1.0f);
    EXPECT_EQ(AudioMusicMixerLevel(), Mixer::kMaxLevel);
}

TEST_F(MusicTracks, MusicVolumeZeroAdvancesWithoutPlaying)
{
    WriteTracks(0.5);
    GameSettings::SetFloatParam(SettingKey::kMusicVolume, 0.0f);
    StartRace();
    StartRace();
    EXPECT_TRUE(PlayingTracks().empty());
    EXPECT_EQ(GameMusic::itrackCurrent, 1);
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMusicLastTrackIndex), 1);
    GameMusic::StopTrack();

    GameSettings::SetFloatParam(SettingKey::kMusicVolume, 0.2f);
    StartRace();
    EXPECT_EQ(PlayingTracks(), std::vector<int>{2});
}

TEST_F(MusicTracks, AStoredIndexOutsideTheTableStillLeadsToATrack)
{
    WriteTracks(0.5);
    struct {
        int stored;
        int next;
    } cases[] = {{-1, 0}, {3, 0}, {7, 0}, {-6, 3}, {-2, 3}, {2147483647, 0}, {-2147483647 - 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        GameSettings::SetIntParam(SettingKey::kMusicLastTrackIndex, c.stored);
        NewRun();
        GameMusic::InitTracks();
        GameMusic::SetTrackVolume(0.5f); // before the first start the index is still the stored one
        GameMusic::StopTrack();
        GameMusic::StartTrack();
        EXPECT_EQ(GameMusic::itrackCurrent, c.next);
        EXPECT_EQ(PlayingTracks(), std::vector<int>{c.next});
        GameMusic::StopTrack();
    }
}

TEST_F(MusicTracks, ATrackLoopsUntilStoppedAndAMissingOneKeepsItsTurn)
{
    ASSERT_TRUE(fixtures::WriteMp3(Music(GameMusic::aMusicFile[0].szFile), 0.3));
    StartRace();
    Wait(1.0); // a track that stopped at its end would have ended three times over
    EXPECT_EQ(PlayingTracks(), std::vector<int>{0});
    GameMusic::StopTrack();

    StartRace(); // track 1 has no file
    EXPECT_EQ(GameMusic::itrackCurrent, 1);
    EXPECT_TRUE(PlayingTracks().empty());
    GameMusic::SetTrackVolume(1.0f);
    GameMusic::StopTrack();
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMusicLastTrackIndex), 1);
}

} // namespace

namespace {

// The game's own generated files decode through the mixer, under the names
// their owners ask for.
TEST_F(Effects, TheEngineHumFollowsTheThrottleFifthsWhileRunning)
{
    // A step up for every fifth, the top an octave over the rest.
    float previous = 0.0f;
    for (int fifths = 0; fifths <= 5; ++fifths) {
        const float rate = EngineHum::RateForThrottle(float(fifths) / 5.0f);
        EXPECT_GT(rate, previous * 1.1f) << fifths;
        previous = rate;
    }
    EXPECT_FLOAT_EQ(EngineHum::RateForThrottle(1.0f), 2.0f * EngineHum::RateForThrottle(0.0f));

    ASSERT_TRUE(fixtures::WriteAiff(Sound("EngineHum.AIFF"), 0.5, 120.0));
    EngineHum hum;
    hum.Tick(false, 0.6f, 0.016);
    EXPECT_EQ(AudioPlayingEffectCount(), 0);
    hum.Tick(true, 0.0f, 0.016);
    EXPECT_EQ(AudioPlayingEffectCount(), 1);
    // It glides to the new fifth over a few frames, on the one voice.
    hum.Tick(true, 0.6f, 0.016);
    EXPECT_GT(hum.GetRate(), EngineHum::RateForThrottle(0.0f));
    EXPECT_LT(hum.GetRate(), EngineHum::RateForThrottle(0.6f));
    for (int i = 0; i < 120; ++i)
        hum.Tick(true, 0.6f, 0.016);
    EXPECT_NEAR(hum.GetRate(), EngineHum::RateForThrottle(0.6f), 1e-3f);
    Wait(0.6); // past the clip's end: still playing
    EXPECT_EQ(AudioPlayingEffectCount(), 1);
    hum.Tick(false, 0.6f, 0.016);
    EXPECT_EQ(AudioPlayingEffectCount(), 0);

    // The effects switch silences it too.
    GameSound::SetVolume(false);
    hum.Tick(true, 0.6f, 0.016);
    EXPECT_EQ(AudioPlayingEffectCount(), 0);
    GameSound::SetVolume(true);
}

TEST(GameAssets, EveryEffectAndTrackLoads)
{
    std::set<std::string> listed;
    for (const AssetFile& effect : Asset::kEffects) {
        EXPECT_TRUE(EffectPlayer(effect.szName).Load()) << effect.szName;
        listed.insert(effect.szName);
    }
    // The list is the generator's whole output: no effect is left out of it.
    std::set<std::string> generated;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir() + "/Sounds"))
        generated.insert(entry.path().filename().string());
    EXPECT_EQ(generated, listed);
    for (const GameMusic::Track& track : GameMusic::aMusicFile) {
        TrackPlayer music(track.szFile);
        EXPECT_TRUE(music.IsLoaded()) << track.szFile;
        music.Play();
        EXPECT_TRUE(music.IsPlaying()) << track.szFile;
    }
}

} // namespace
