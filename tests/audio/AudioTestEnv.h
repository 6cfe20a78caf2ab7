// SPDX-License-Identifier: MIT
#pragma once

// A private data folder with "Sounds" and "Music", a fresh settings store
// with this run's defaults, and the music rotation as at a new start.

#include "audio/GameMusic.h"
#include "platform/Resources.h"
#include "settings/GameSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vl-audio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        ::mkdir((m_folder + "/Sounds").c_str(), 0777);
        ::mkdir((m_folder + "/Music").c_str(), 0777);
        ::mkdir((m_folder + "/config").c_str(), 0777);
        SetDataDirOverride(m_folder);
        GameSettings::SetStoreFolder((m_folder + "/config").c_str());
        GameSettings::Initialize();
        NewRun();
    }
    void TearDown() override
    {
        NewRun();
        GameSettings::SetStoreFolder(nullptr);
        SetDataDirOverride("");
        std::system(("rm -rf '" + m_folder + "'").c_str());
    }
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
        GameSettings::ReloadFromDisk();
    }
    std::string Sound(const char* name) const { return m_folder + "/Sounds/" + name; }
    std::string Music(const char* name) const { return m_folder + "/Music/" + name; }

    std::string m_folder;
};
