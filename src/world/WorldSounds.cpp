// SPDX-License-Identifier: MIT
#include "world/WorldSounds.h"

namespace {

WorldSoundPlayer g_play = nullptr;
// Passed back untouched to the player, never dereferenced here.
void* g_pcontext = nullptr;

} // namespace

void SetWorldSoundPlayer(WorldSoundPlayer play, void* pcontext)
{
    g_play = play;
    g_pcontext = pcontext;
}

void PlayWorldSound(WorldSound sound)
{
    // With no player set the sound is dropped, not queued.
    if (g_play != nullptr)
        g_play(g_pcontext, sound);
}
