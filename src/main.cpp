// SPDX-License-Identifier: MIT
// Wires the platform's window and frame loop to the game.
#include "core/Game.h"
#include "core/GameEvent.h"
#include "core/ReplayDriver.h"
#include "menus/Menu.h"
#include "platform/GLView.h"
#include "platform/Host.h"
#include "platform/Localization.h"
#include "platform/Resources.h"
#include "race/FieldCode.h"
#include "race/RecordStore.h"
#include "race/Replay.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#ifndef VORTLANE_VERSION
#define VORTLANE_VERSION "unknown"
#endif

namespace {

enum class ScreenChoice { Stored, Windowed, FullScreen };

void PrintUsage(FILE* out, const char* program)
{
    std::fprintf(out,
                 "Usage: %s [OPTION]...\n"
                 "Fly through the asteroid field and touch eight gates in order, as fast as you can.\n"
                 "\n"
                 "  --windowed     play in a window this time (the stored choice is kept)\n"
                 "  --fullscreen   play full screen this time (the stored choice is kept)\n"
                 "  --data DIR     read images, sounds and music from DIR\n"
                 "  --field CODE   start straight into a race on the field of that code\n"
                 "  --print-data-dir\n"
                 "                 show the data folder the game would use and exit\n"
                 "  --replay FILE  play a recorded race back (\"Main Menu\" ends it)\n"
                 "  --verify       with --replay: replay it without a window as fast as possible,\n"
                 "                 print the result and exit 0 when it matches the recording\n"
                 "  --help         show this help and exit\n"
                 "  --version      show the version and exit\n"
                 "\n"
                 "F11 or Alt+Enter switches between window and full screen; F12 saves a\n"
                 "screenshot in the Vortlane folder of your pictures folder; Ctrl+Q quits.\n",
                 program);
}

// The platform's view calls these once per frame and once per forwarded
// event (GLView::Run, platform/GLView.cpp); they hand each to the one game.
// --field CODE: the first race's field, raced straight away.
bool g_fStartOnField = false;
uint32_t g_seedStartField = 0;

// --replay FILE: the recording played back at once; the game takes it.
std::unique_ptr<Replay> g_preplayStart;

void StartGame(int width, int height)
{
    Game::Init(width, height);
    if (g_preplayStart != nullptr) {
        Game::pGame->PlayReplay(std::move(g_preplayStart));
        Menu::ClearCurrent();
    } else if (g_fStartOnField) {
        Game::pGame->RaceField(g_seedStartField);
        Menu::ClearCurrent();
    }
}
void TickGame() { Game::pGame->Tick(); }
void RenderGame(int width, int height) { Game::pGame->Render(width, height); }

// An input event on its way to the game: SDL_PollEvent in GLView::Run, then
// GLView::HandleEvent (host keys such as F11 and Ctrl+Q stop there), then
// EventForwarder::Forward (which SDL events reach the game, with their key
// characters), then here, then Game::HandleEvent, which steers, throttles
// or passes it to the current menu.
void DeliverEventToGame(GameEventSDL* pevent)
{
    GameEvent event(pevent); // owns the adapter from here on
    if (Game::pGame)
        Game::pGame->HandleEvent(&event);
}

} // namespace

int main(int argc, char** argv)
{
    // Before SDL starts, which then leaves them to us.
    InstallQuitSignalHandlers();
    ScreenChoice screen = ScreenChoice::Stored;
    std::string dataDir;
    bool fPrintDataDir = false;
    const char* replayPath = nullptr;
    bool fVerify = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            PrintUsage(stdout, argv[0]);
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf("vortlane %s\n", VORTLANE_VERSION);
            return 0;
        } else if (std::strcmp(arg, "--print-data-dir") == 0) {
            fPrintDataDir = true;
        } else if (std::strcmp(arg, "--windowed") == 0) {
            screen = ScreenChoice::Windowed;
        } else if (std::strcmp(arg, "--fullscreen") == 0) {
            screen = ScreenChoice::FullScreen;
        } else if (std::strcmp(arg, "--data") == 0 && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (std::strncmp(arg, "--data=", 7) == 0 && arg[7] != '\0') {
            dataDir = arg + 7;
        } else if (std::strcmp(arg, "--field") == 0 || std::strncmp(arg, "--field=", 8) == 0) {
            const char* code = arg[7] == '=' ? arg + 8 : (i + 1 < argc ? argv[++i] : nullptr);
            if (!code || !SeedFromFieldCode(code, &g_seedStartField)) {
                std::fprintf(stderr,
                             "%s: '%s' is not a field code; a code has 8 characters such as 0N1F-J9YR "
                             "(as the pause and end-of-race screens show it)\n",
                             argv[0], code ? code : "");
                return 2;
            }
            g_fStartOnField = true;
        } else if (std::strcmp(arg, "--replay") == 0 && i + 1 < argc) {
            replayPath = argv[++i];
        } else if (std::strncmp(arg, "--replay=", 9) == 0 && arg[9] != '\0') {
            replayPath = arg + 9;
        } else if (std::strcmp(arg, "--verify") == 0) {
            fVerify = true;
        } else {
            std::fprintf(stderr, "%s: unknown or incomplete option '%s'\n", argv[0], arg);
            PrintUsage(stderr, argv[0]);
            return 2;
        }
    }
    if (fVerify && !replayPath) {
        std::fprintf(stderr, "%s: --verify needs --replay FILE\n", argv[0]);
        return 2;
    }
    if (!dataDir.empty())
        UseDataDir(dataDir);
    if (fPrintDataDir) {
        std::printf("%s\n", DataDir().c_str());
        return 0;
    }
    if (replayPath) {
        auto preplay = std::make_unique<Replay>();
        std::string reason;
        if (!LoadReplayFile(replayPath, preplay.get(), &reason)) {
            std::fprintf(stderr, "%s: cannot replay %s: it is %s\n", argv[0], replayPath, reason.c_str());
            return 2;
        }
        // A check only reads the player's settings, whatever state they are in.
        GameSettings::SetReadOnly(fVerify);
        GameSettings::Initialize();
        const char* mismatch = ReplayMismatch(*preplay);
        if (mismatch[0] != '\0') {
            std::fprintf(stderr, "%s: cannot replay %s faithfully: %s\n", argv[0], replayPath, mismatch);
            return 2;
        }
        if (fVerify) {
            // No window and no sound: the world alone, as fast as it goes.
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            return VerifyReplay(*preplay, stdout);
        }
        g_preplayStart = std::move(preplay);
    }
    InitLocalization();

    GLViewHooks hooks;
    hooks.startFullScreen = [screen]() {
        GameSettings::Initialize();
        if (screen != ScreenChoice::Stored)
            return screen == ScreenChoice::FullScreen;
        return GameSettings::GetIntParam(SettingKey::kFullscreen) != 0;
    };
    hooks.storeFullScreen = [](bool fFullScreen) {
        GameSettings::SetIntParam(SettingKey::kFullscreen, fFullScreen ? 1 : 0);
    };
    hooks.start = StartGame;
    hooks.tick = TickGame;
    hooks.render = RenderGame;
    hooks.event = DeliverEventToGame;
    hooks.racing = []() { return Game::pGame && Game::pGame->GetState() == kGameStateRacing; };

    GLView view(hooks);
    if (!view.Create())
        return 1;
    view.Run();
    // Before the view closes its GL context, which the game's textures live in.
    Game::Shutdown();
    // What waited for a lock another copy held gets a last chance.
    GameSettings::WritePendingChanges();
    RecordStore::OfferPending();
    return 0;
}
