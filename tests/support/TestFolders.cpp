// SPDX-License-Identifier: MIT
#include "support/TestFolders.h"

#include "sys/Resources.h"
#include "settings/GameSettings.h"
#include "support/UserFolders.h"
#include "support/SettingsStoreForTests.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

// Makes temporary folders that last as long as the object holding them, and points the settings
// store or the data folder at one for that time. Each redirecting destructor puts the usual place
// back in its body; the folder is a member, so it is removed only afterwards.
TempFolder::TempFolder(const char* tag, const std::string& parent)
{
    std::error_code error;
    const std::filesystem::path base =
        parent.empty() ? std::filesystem::temp_directory_path(error) : std::filesystem::path(parent);
    std::string pattern = (error ? std::filesystem::path("/tmp") : base).string() + "/vortlane-" + tag + "-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable copy that ends in a null
    // character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr)
        m_path = buffer.data();
}

TempFolder::~TempFolder()
{
    // Empty when mkdtemp failed, which leaves nothing to remove.
    if (m_path.empty())
        return;
    std::error_code error; // a test that failed half-way may have left anything
    std::filesystem::remove_all(m_path, error);
}

PrivateSettingsStore::PrivateSettingsStore()
    : m_folder("settings", PrivateUserFoldersRoot())
{
    AbortUnlessUserFoldersPrivate("PrivateSettingsStore");
    // An empty folder would mean the player's own store.
    if (m_folder.Path().empty()) {
        std::fprintf(stderr, "cannot make a private settings folder\n");
        std::abort();
    }
    SettingsStoreForTests::UseFolder(m_folder.Path().c_str());
    SettingsStoreForTests::ReloadFromDisk();
}

PrivateSettingsStore::~PrivateSettingsStore() { SettingsStoreForTests::UseFolder(nullptr); }

// DataDir() is read in the initializer list, before the override in the body can change what it
// returns.
PrivateDataFolder::PrivateDataFolder(std::initializer_list<const char*> subfolders)
    : m_folder("data"),
      m_usualDataDir(DataDir())
{
    AbortUnlessUserFoldersPrivate("PrivateDataFolder");
    for (const char* subfolder : subfolders) {
        std::error_code error;
        std::filesystem::create_directories(m_folder / subfolder, error);
    }
    SetDataDirOverride(m_folder.Path());
}

PrivateDataFolder::~PrivateDataFolder() { SetDataDirOverride(""); }
