// SPDX-License-Identifier: MIT
// Wires the platform's window and frame loop to the game.
#include "core/Game.h"
#include "core/GameEvent.h"
#include "pilot/ReplayDriver.h"
#include "menus/Menu.h"
#include "menus/MenuMessage.h"
#include "pilot/ParCommand.h"
#include "sys/Log.h"
#include "platform/ChildProcess.h"
#include "platform/GLView.h"
#include "platform/MessageWindow.h"
#include "sys/Host.h"
#include "sys/Localization.h"
#include "sys/Resources.h"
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
#include <vector>

#ifndef VORTLANE_VERSION
#define VORTLANE_VERSION "unknown"
#endif

namespace {

enum class ScreenChoice { Stored, Windowed, FullScreen };

void PrintUsage(FILE* out, const char* program)
{
    std::fprintf(out,
                 "Usage: %s [OPTION]... [REPLAY]\n"
                 "Fly through the asteroid field and touch eight gates in order, as fast as you can.\n"
                 "\n"
                 "  --windowed     play in a window this time (the stored choice is kept)\n"
                 "  --fullscreen   play full screen this time (the stored choice is kept)\n"
                 "  --data DIR     read images, sounds and music from DIR\n"
                 "  --field CODE   start straight into a race on the field of that code\n"
                 "  --daily [YYYY-MM-DD]\n"
                 "                 start straight into the Daily Field of that date (UTC; today\n"
                 "                 without a date)\n"
                 "  --race FILE    race against a recorded race: its field, its run as the ghost\n"
                 "                 (a REPLAY file given alone does the same)\n"
                 "  --print-data-dir\n"
                 "                 show the data folder the game would use and exit\n"
                 "  --replay FILE  play a recorded race back (\"Main Menu\" ends it); Space pauses,\n"
                 "                 - and + change the speed, R restarts\n"
                 "  --verify       with --replay: replay it without a window as fast as possible,\n"
                 "                 print the result and exit 0 when it matches the recording\n"
                 "  --par CODE     fly the field of that code with the par pilot, without a window;\n"
                 "                 print its par and keep it in the field's record\n"
                 "  --out FILE     with --par: also write the pilot's recording to FILE (- for\n"
                 "                 standard output)\n"
                 "  --autopilot FILE\n"
                 "                 for testing: every race on the recording's field is flown by\n"
                 "                 its inputs and recorded as a race (with --autopilot-speed N,\n"
                 "                 N times as fast)\n"
                 "  --verbose      also log how the window and the graphics came up\n"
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
FieldSettings g_settingsStartField;

// --race FILE: the verified run raced against; the game takes it.
std::unique_ptr<ReplayFlight> g_prival;

// --replay FILE: the recording played back at once; the game takes it.
std::unique_ptr<Replay> g_preplayStart;
// --autopilot FILE: the recording that flies the races on its field.
std::unique_ptr<Replay> g_pautopilot;
double g_autopilotSpeed = 1.0;

// A recording refused where no terminal shows why: the lines the game's own
// window shows, with OK, when the system has no message box.
std::vector<std::string> g_messageLines;

void StartGame(int width, int height)
{
    Game::Init(width, height);
    if (!g_messageLines.empty()) {
        Menu::SetCurrent(std::make_unique<MenuMessage>(g_messageLines));
        return;
    }
    if (g_pautopilot != nullptr) {
        Game::pGame->SetAutopilot(std::move(g_pautopilot), g_autopilotSpeed);
    }
    if (g_preplayStart != nullptr) {
        Game::pGame->PlayReplay(std::move(g_preplayStart));
        Menu::ClearCurrent();
    } else if (g_prival != nullptr) {
        Game::pGame->RaceAgainst(std::move(g_prival));
        Menu::ClearCurrent();
    } else if (g_fStartOnField) {
        Game::pGame->RaceField(g_seedStartField, g_settingsStartField);
        Menu::ClearCurrent();
    }
}
void TickGame() { Game::pGame->Tick(); }
void RenderGame(int width, int height) { Game::pGame->Render(width, height); }

// An input event on its way to the game: SDL_PollEvent in GLView::Run, then
// GLView::HandleEvent (host keys such as F11 and Ctrl+Q stop there), then
// EventForwarder::Forward (which SDL events reach the game, filled in as
// plain InputEvent values with their key characters), then here, then
// Game::HandleEvent, which steers, throttles or passes it to the current menu.
void DeliverEventToGame(const InputEvent& input)
{
    const GameEvent event(input);
    if (Game::pGame)
        Game::pGame->HandleEvent(&event);
}

// The field of an option given as "NAME CODE" or "NAME=CODE" at argv[*pi]
// (*pi then moves past it): its seed and the field settings its code names.
// False, with a line saying why, when it is missing, not a code or a custom
// field's.
bool ReadFieldCodeOption(int argc, char** argv, int* pi, const char* name, uint32_t* pseed, FieldSettings* psettings)
{
    const char* arg = argv[*pi];
    const size_t length = std::strlen(name);
    const char* code = arg[length] == '=' ? arg + length + 1 : (*pi + 1 < argc ? argv[++*pi] : nullptr);
    FieldDensity density = FieldDensity::kNormal;
    if (!code || !FieldFromCode(code, pseed, &density)) {
        std::fprintf(stderr,
                     "%s: '%s' is not a field code; a code has 8 characters such as 0N1F-J9YR, "
                     "and -H for half density (as the pause and end-of-race screens show it)\n",
                     argv[0], code ? code : "");
        return false;
    }
    if (density == FieldDensity::kCustom) {
        std::fprintf(stderr,
                     "%s: '%s' is a custom field: its settings are someone's own tuning values, "
                     "which a code cannot carry; race it from their replay with --race FILE\n",
                     argv[0], code);
        return false;
    }
    *psettings = StandardFieldSettings(density);
    return true;
}

// Why the last recording was refused.
std::string g_refusal;

// One line on stderr (where the log goes too) for a recording refused; exit
// status 2.
int RefuseRecording(const char* program, const char* verb, const char* path, const std::string& reason)
{
    std::fprintf(stderr, "%s: cannot %s %s: %s\n", program, verb, path, reason.c_str());
    g_refusal = reason;
    return 2;
}

// The recording at path, read and checked for this game's rules; null
// (after the refusal's lines) when it cannot be flown faithfully.
std::unique_ptr<Replay> LoadFaithfulReplay(const char* program, const char* verb, const char* path, int* pstatus)
{
    auto preplay = std::make_unique<Replay>();
    std::string reason;
    if (!LoadReplayFile(path, preplay.get(), &reason)) {
        *pstatus = RefuseRecording(program, verb, path, "it is " + reason);
        return nullptr;
    }
    const std::string mismatch = ReplayMismatch(*preplay);
    if (!mismatch.empty()) {
        *pstatus = RefuseRecording(program, verb, path, mismatch);
        return nullptr;
    }
    return preplay;
}

// --race FILE: the recording flown first; only one that reaches its own
// recorded result is raced against.
std::unique_ptr<ReplayFlight> VerifiedRival(const char* program, const char* path, int* pstatus)
{
    const std::unique_ptr<Replay> preplay = LoadFaithfulReplay(program, "race against", path, pstatus);
    if (!preplay)
        return nullptr;
    auto pflight = std::make_unique<ReplayFlight>();
    if (!FlyReplay(*preplay, pflight.get())) {
        std::fprintf(stderr, "%s: stopped checking %s before the end of the recording\n", program, path);
        *pstatus = 128 + QuitSignalReceived();
        return nullptr;
    }
    if (!ReplayResultsAgree(pflight->result, preplay->result)) {
        *pstatus = RefuseRecording(program, "race against", path,
                                   "it does not verify (replayed, it does not reach its recorded result)");
        return nullptr;
    }
    return pflight;
}

// The game's window and frame loop, until the player quits.
int RunWindow(ScreenChoice screen)
{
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
    hooks.frameDrawn = [](double now, double drawSeconds, double periodSeconds) {
        if (Game::pGame)
            Game::pGame->FrameDrawn(now, drawSeconds, periodSeconds);
    };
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

// A recording opened from a file manager runs without a terminal, where the
// refusal's line goes unseen: a window says it, the system's message box or
// else the game's own, until OK.
void ShowRefusalInAWindow(const char* path, ScreenChoice screen)
{
    if (!IsStderrUnseen() || !HasDisplay())
        return;
    InitLocalization();
    const std::string heading = LocalizedString("This recording cannot be raced.");
    std::string name = path;
    name = name.substr(name.rfind('/') + 1);
    if (ShowMessageBox("Vortlane", heading + "\n\n" + name + ":\n" + g_refusal))
        return;
    g_messageLines = {heading, name, g_refusal};
    RunWindow(screen);
}

// --daily [DATE]: the date that follows, when one does.
bool IsDateArgument(const char* arg) { return arg != nullptr && arg[0] != '-'; }

} // namespace

int main(int argc, char** argv)
{
    // Before SDL starts, which then leaves them to us.
    InstallQuitSignalHandlers();
    ScreenChoice screen = ScreenChoice::Stored;
    std::string dataDir;
    bool fPrintDataDir = false;
    const char* replayPath = nullptr;
    const char* racePath = nullptr;
    bool fOpenedAsFile = false;
    bool fVerify = false;
    bool fPar = false;
    uint32_t seedPar = 0;
    FieldSettings settingsPar;
    const char* parOutPath = nullptr;
    const char* autopilotPath = nullptr;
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
        } else if (std::strcmp(arg, "--verbose") == 0) {
            SetLogVerbose(true);
        } else if (std::strcmp(arg, "--windowed") == 0) {
            screen = ScreenChoice::Windowed;
        } else if (std::strcmp(arg, "--fullscreen") == 0) {
            screen = ScreenChoice::FullScreen;
        } else if (std::strcmp(arg, "--data") == 0 && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (std::strncmp(arg, "--data=", 7) == 0 && arg[7] != '\0') {
            dataDir = arg + 7;
        } else if (std::strcmp(arg, "--field") == 0 || std::strncmp(arg, "--field=", 8) == 0) {
            if (!ReadFieldCodeOption(argc, argv, &i, "--field", &g_seedStartField, &g_settingsStartField))
                return 2;
            g_fStartOnField = true;
        } else if (std::strcmp(arg, "--daily") == 0 || std::strncmp(arg, "--daily=", 8) == 0) {
            const char* date = arg[7] == '=' ? arg + 8 : (IsDateArgument(argv[i + 1]) ? argv[++i] : nullptr);
            int year, month, day;
            UtcDate(&year, &month, &day);
            if (date && !ParseIsoDate(date, &year, &month, &day)) {
                std::fprintf(stderr, "%s: '%s' is not a date; give it as YYYY-MM-DD, such as 2026-03-01\n", argv[0],
                             date);
                return 2;
            }
            g_seedStartField = DailySeed(year, month, day);
            g_settingsStartField = StandardFieldSettings(FieldDensity::kNormal);
            g_fStartOnField = true;
        } else if (std::strcmp(arg, "--race") == 0 && i + 1 < argc) {
            racePath = argv[++i];
        } else if (std::strncmp(arg, "--race=", 7) == 0 && arg[7] != '\0') {
            racePath = arg + 7;
        } else if (std::strcmp(arg, "--replay") == 0 && i + 1 < argc) {
            replayPath = argv[++i];
        } else if (std::strncmp(arg, "--replay=", 9) == 0 && arg[9] != '\0') {
            replayPath = arg + 9;
        } else if (std::strcmp(arg, "--verify") == 0) {
            fVerify = true;
        } else if (std::strcmp(arg, "--par") == 0 || std::strncmp(arg, "--par=", 6) == 0) {
            if (!ReadFieldCodeOption(argc, argv, &i, "--par", &seedPar, &settingsPar))
                return 2;
            fPar = true;
        } else if (std::strcmp(arg, "--autopilot") == 0 && i + 1 < argc) {
            autopilotPath = argv[++i];
        } else if (std::strcmp(arg, "--autopilot-speed") == 0 && i + 1 < argc) {
            g_autopilotSpeed = std::atof(argv[++i]);
            if (!(g_autopilotSpeed > 0.0 && g_autopilotSpeed <= 1000.0)) {
                std::fprintf(stderr, "%s: --autopilot-speed takes a number from above 0 to 1000\n", argv[0]);
                return 2;
            }
        } else if (std::strcmp(arg, "--out") == 0 && i + 1 < argc) {
            parOutPath = argv[++i];
        } else if (std::strncmp(arg, "--out=", 6) == 0 && arg[6] != '\0') {
            parOutPath = arg + 6;
        } else if (arg[0] != '-' && arg[0] != '\0' && !racePath) {
            // A replay opened from a file manager (the desktop entry's %f).
            racePath = arg;
            fOpenedAsFile = true;
        } else {
            std::fprintf(stderr, "%s: unknown or incomplete option '%s'\n", argv[0], arg);
            PrintUsage(stderr, argv[0]);
            return 2;
        }
    }
    if (parOutPath && !fPar) {
        std::fprintf(stderr, "%s: --out needs --par CODE\n", argv[0]);
        return 2;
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
    if (fPar) {
        // No window and no sound: the world alone, as fast as it goes.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        GameSettings::Initialize();
        UseFieldSettingsForRun(settingsPar);
        // A recording on stdout leaves the par's line to stderr.
        const bool fOutIsStdout =
            parOutPath && (std::strcmp(parOutPath, "-") == 0 || std::strcmp(parOutPath, "/dev/stdout") == 0);
        return RunParCommand(seedPar, parOutPath, fOutIsStdout ? stderr : stdout, stderr);
    }
    if (autopilotPath) {
        GameSettings::Initialize();
        int status = 0;
        g_pautopilot = LoadFaithfulReplay(argv[0], "fly by", autopilotPath, &status);
        if (!g_pautopilot)
            return status;
    }
    if (replayPath && racePath) {
        std::fprintf(stderr, "%s: --replay and --race each take the window; give one of them\n", argv[0]);
        return 2;
    }
    if (racePath) {
        GameSettings::Initialize();
        int status = 0;
        g_prival = VerifiedRival(argv[0], racePath, &status);
        if (!g_prival) {
            // A check stopped by a signal is no refusal to show.
            if (status == 2 && fOpenedAsFile)
                ShowRefusalInAWindow(racePath, screen);
            return status;
        }
    }
    if (replayPath) {
        // A check only reads the player's settings, whatever state they are in.
        GameSettings::SetReadOnly(fVerify);
        GameSettings::Initialize();
        int status = 0;
        std::unique_ptr<Replay> preplay = LoadFaithfulReplay(argv[0], "replay", replayPath, &status);
        if (!preplay)
            return status;
        if (fVerify) {
            // No window and no sound: the world alone, as fast as it goes.
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            return VerifyReplay(*preplay, stdout);
        }
        g_preplayStart = std::move(preplay);
    }
    InitLocalization();

    Game::SetParProgram(ChildProcess::OwnExecutable());
    return RunWindow(screen);
}
