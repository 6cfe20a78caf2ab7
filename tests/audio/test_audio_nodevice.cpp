// SPDX-License-Identifier: MIT
// Without any audio device the game runs silently: one log line, and every
// effect and music call is a safe no-op while the rotation still goes on.

#include "AudioFixtures.h"
#include "AudioTestEnv.h"

#include "audio/GameMusic.h"
#include "audio/GameSound.h"
#include "audio/AudioOutput.h"
#include "audio/Mixer.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <cstdlib>

namespace {

int CountLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

class NoAudioDevice : public AudioTest {};

TEST_F(NoAudioDevice, EverySoundCallIsASilentNoOp)
{
    // The driver name must not depend on the test runner's environment.
    setenv("SDL_AUDIODRIVER", "vortlane-no-such-driver", 1);
    ASSERT_TRUE(fixtures::WriteAiff(Sound("Beep.AIFF"), 0.3));
    for (const GameMusic::Track& track : GameMusic::aMusicFile)
        ASSERT_TRUE(fixtures::WriteMp3(Music(track.szFile), 0.3));

    // A player who switched effects off finds them off after a restart.
    GameSettings::SetFloatParam(SettingKey::kSoundVolume, 0.0f);
    testing::internal::CaptureStderr();
    {
        GameSound beep("Beep.AIFF");
        EXPECT_FALSE(GameSound::fSoundOn);
        GameSound::SetVolume(true);
        GameSound again("Beep.AIFF");
        EXPECT_TRUE(GameSound::fSoundOn) << "only the first effect reads the stored switch";
        beep.Play();
        again.Play();
        EXPECT_FALSE(beep.IsPlaying());

        GameMusic::SetTrackVolume(0.5f);
        GameMusic::StopTrack();
        for (int race = 0; race < 5; ++race) {
            GameMusic::StartTrack();
            GameMusic::SetTrackVolume(1.0f);
            EXPECT_FALSE(GameMusic::apMusic[GameMusic::itrackCurrent]->IsPlaying());
            GameMusic::StopTrack();
        }
        EXPECT_EQ(GameMusic::itrackCurrent, 0);
        EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMusicLastTrackIndex), 0);
        EXPECT_EQ(AudioPlayingEffectCount(), 0);
        EXPECT_EQ(AudioMusicMixerLevel(), 0);
    }
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(log), 1) << log;
    EXPECT_NE(log.find("no audio device"), std::string::npos) << log;
}

} // namespace
