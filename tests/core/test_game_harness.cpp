// SPDX-License-Identifier: MIT
// What every whole-game test stands on: no user folder of the player's is
// within reach, and the game is destroyed with nothing left behind.
#include "core/Game.h"
#include "menus/Menu.h"
#include "sys/UserDirs.h"
#include "support/GameHarness.h"
#include "support/SyntheticEvents.h"
#include "support/TestFolders.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ while Clang answers through __has_feature, so both routes set
// the one macro the leak check tests.
#define VL_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VL_LEAK_CHECK 1
#endif
#endif
#ifdef VL_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Reads the user database rather than HOME, so the answer stays the same once HOME has been
// redirected. Without an entry it is empty.
std::string RealHome()
{
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// Compares text only. Callers append "/" to a folder, or a sibling such as "/a/b-other" would
// count as inside "/a/b".
bool StartsWith(const std::string& path, const std::string& prefix)
{
    return !prefix.empty() && path.compare(0, prefix.size(), prefix) == 0;
}

// Sets the variable for the life of this object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
    {
        // Copied into m_old before the variable changes, since setenv may invalidate the pointer
        // getenv returned.
        const char* old = std::getenv(name);
        // Tells a variable that was unset from one set to an empty string, which m_old alone
        // cannot.
        m_fHad = old != nullptr;
        m_old = old ? old : "";
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_fHad)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the variable a second time, when it was destroyed itself.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object.
    const char* m_name;
    bool m_fHad;
    std::string m_old;
};

} // namespace

TEST(GameHarness, EveryUserFolderIsPrivateBeforeAnyTestRuns)
{
    const std::string root = PrivateUserFoldersRoot();
    // With an empty root the prefix below would be "/", which every absolute path starts with.
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(UserFolderNotPrivate(), "");
    for (const std::string& path : {ConfigDir(), UserDataDir(), PicturesDir(), std::string(std::getenv("HOME"))}) {
        EXPECT_TRUE(StartsWith(path, root + "/")) << path;
        // Still fails if the private root itself lies under the real home, which the line above
        // would let through.
        EXPECT_FALSE(StartsWith(path, RealHome() + "/")) << path;
    }
}

TEST(GameHarness, AnyFolderOutsideThePrivateOneIsNamed)
{
    const std::string home = RealHome();
    const std::string root = PrivateUserFoldersRoot();
    const struct {
        const char* variable;
        std::string value;
        const char* named;
    } cases[] = {
        {"HOME", home, "home"},
        {"XDG_CONFIG_HOME", home + "/.config", "config"},
        {"XDG_DATA_HOME", home + "/.local/share", "data"},
        {"XDG_CACHE_HOME", home + "/.cache", "cache"},
        {"XDG_STATE_HOME", home + "/.local/state", "state"},
        // Unset or relative falls back to HOME, which is private.
        {"XDG_DATA_HOME", "", ""},
        {"XDG_CACHE_HOME", "relative/cache", ""},
        // A folder whose name only begins like the private one's.
        {"XDG_DATA_HOME", root + "-other", "data"},
    };
    for (const auto& c : cases) {
        // An empty value in the table unsets the variable. The old value returns at the end of
        // each pass, so cases do not add up.
        ScopedEnv env(c.variable, c.value.empty() ? nullptr : c.value.c_str());
        const std::string named = UserFolderNotPrivate();
        // Compares the first word only. With no space, find gives npos and substr keeps the whole
        // string, so an empty answer stays empty.
        EXPECT_EQ(named.substr(0, named.find(' ')), c.named) << c.variable << "=" << c.value;
    }
    {
        // The pictures folder the desktop names counts too.
        TempFolder config("config", root);
        // The unnamed stream closes at the end of this statement, so the line is on disk before
        // the folders are looked up.
        std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << home << "/Pictures\"\n";
        ScopedEnv env("XDG_CONFIG_HOME", config.Path().c_str());
        const std::string named = UserFolderNotPrivate();
        EXPECT_EQ(named.substr(0, named.find(' ')), "pictures") << named;
    }
    EXPECT_EQ(UserFolderNotPrivate(), "") << "restored";
    // The statement runs in a child process, so its plain setenv does not reach the tests that
    // follow.
    EXPECT_DEATH(
        {
            setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
            GameHarness harness(64, 48);
        },
        "data .* is not private");
}

// Runs last of this program's tests: the one game of the process.
TEST(GameHarness, TheGameIsDestroyedWithNothingLeftBehind)
{
    {
        GameHarness harness(320, 240);
        harness.UseFakeClock(1000000 / 30);
        ASSERT_TRUE(harness.StartGame());
        ASSERT_TRUE(harness.IsReady());
        EXPECT_TRUE(StartsWith(UserDataDir(), harness.DataFolder() + "/"));
        harness.Frame();
        harness.StartRace();
        harness.Send(MakeKeyPressEvent('w'));
        for (int i = 0; i < 10; ++i)
            harness.Frame();
        Game::pGame->SwitchToState(kGameStateRaceOver);
        harness.Frame();
        harness.StartRace();
        harness.Frame();
        // The harness goes out of scope with a second race paused, so the game is destroyed
        // mid-race.
        Game::pGame->SwitchToState(kGameStatePaused);
        harness.Frame();
    }
    EXPECT_EQ(Game::pGame, nullptr);
    EXPECT_EQ(Menu::GetCurrent(), nullptr) << "the game takes its menu with it";
#ifdef VL_LEAK_CHECK
    // Returns nonzero on a leak without ending the process. It must follow the harness's scope, as
    // memory still pointed at is not reported.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "~Game left memory nothing points at";
#endif
}
