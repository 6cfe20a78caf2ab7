// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string>

// A fresh empty folder of its own under parent (by default the system's
// temporary folder), removed with everything in it when this goes away.
// Path() is empty when the folder could not be made.
class TempFolder {
public:
    explicit TempFolder(const char* tag, const std::string& parent = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // A path inside the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The settings in a store of their own, so that a test never touches the
// player's: a fresh folder, so every key reads its default. The game
// goes back to its usual store, and the folder is removed, when this goes
// away.
class PrivateSettingsStore {
public:
    PrivateSettingsStore();
    ~PrivateSettingsStore();
    PrivateSettingsStore(const PrivateSettingsStore&) = delete;
    PrivateSettingsStore& operator=(const PrivateSettingsStore&) = delete;

    const std::string& Folder() const { return m_folder.Path(); }
    std::string FilePath() const { return m_folder / "settings.json"; }

private:
    TempFolder m_folder;
};

// A data folder of its own with the given subfolders, used as the game's
// data folder until this goes away.
class PrivateDataFolder {
public:
    explicit PrivateDataFolder(std::initializer_list<const char*> subfolders);
    ~PrivateDataFolder();
    PrivateDataFolder(const PrivateDataFolder&) = delete;
    PrivateDataFolder& operator=(const PrivateDataFolder&) = delete;

    const std::string& Path() const { return m_folder.Path(); }
    // The data folder the game used before this one.
    const std::string& UsualDataDir() const { return m_usualDataDir; }
    // A file in one of the subfolders.
    std::string File(const char* subfolder, const std::string& name) const
    {
        return m_folder / (std::string(subfolder) + "/" + name);
    }

private:
    TempFolder m_folder;
    std::string m_usualDataDir;
};
