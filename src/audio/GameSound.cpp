// SPDX-License-Identifier: MIT
#include "audio/GameSound.h"

#include "audio/EffectPlayer.h"
#include "audio/Mixer.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <algorithm>
#include <cmath>

// Puts every named sound effect behind one switch that all instances share. The first constructor
// to run takes the switch from the settings and marks it settled. SetVolume settles it as well, so
// the stored value never overwrites a choice already made.
bool GameSound::fSoundOn = true;

namespace {
bool s_fSwitchSettled = false;
}

GameSound::GameSound(const char* name)
    : m_psound(std::make_unique<EffectPlayer>(name))
{
    ApplyStoredSwitch();
}

GameSound::~GameSound() = default;

void GameSound::Play()
{
    if (fSoundOn)
        m_psound->Play();
}

bool GameSound::IsPlaying() const { return m_psound->IsPlaying(); }

void GameSound::Loop(float rate, float level)
{
    // A loop begun before the switch went off ends at its next call.
    if (!fSoundOn) {
        m_psound->Stop();
        return;
    }
    m_psound->Loop(rate, int(std::lround(std::clamp(level, 0.0f, 1.0f) * float(Mixer::kMaxLevel))));
}

void GameSound::Stop() { m_psound->Stop(); }

void GameSound::SetVolume(bool on)
{
    fSoundOn = on;
    s_fSwitchSettled = true;
}

void GameSound::ApplyStoredSwitch()
{
    if (s_fSwitchSettled)
        return;
    s_fSwitchSettled = true;
    fSoundOn = GameSettings::GetFloatParam(SettingKey::kSoundVolume) != 0.0f;
}
