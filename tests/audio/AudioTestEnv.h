// SPDX-License-Identifier: MIT
#pragma once

// A private data folder with "Sounds" and "Music", a fresh settings store
// with this run's defaults, and the music rotation as at a new start.

#include "audio/AudioOutput.h"
#include "audio/GameMusic.h"
#include "platform/AudioDevice.h"
#include "settings/GameSettings.h"
#include "support/TestFolders.h"
#include "support/SettingsStoreForTests.h"

#include <gtest/gtest.h>

#include <string>

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As the game does: the mixer plays on the platform's device.
        SetAudioDeviceOpener(OpenAudioDevice);
        NewRun();
    }
    void TearDown() override { NewRun(); }
    // Drops the tracks and the in-memory index, as the next start of the game would.
    static void NewRun()
    {
        for (GameMusic*& track : GameMusic::apMusic) {
            delete track;
            track = nullptr;
        }
        GameMusic::fInited = false;
        GameMusic::itrackCurrent = -1;
        GameMusic::fltVolume = 1.0f;
        SettingsStoreForTests::ReloadFromDisk();
    }
    std::string Sound(const char* name) const { return m_data.File("Sounds", name); }
    std::string Music(const char* name) const { return m_data.File("Music", name); }

    PrivateDataFolder m_data{"Sounds", "Music"};
    PrivateSettingsStore m_store;
};
