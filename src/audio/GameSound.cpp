// SPDX-License-Identifier: MIT
#include "audio/GameSound.h"

#include "audio/EffectPlayer.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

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
