// SPDX-License-Identifier: MIT
// Wires the platform's window and frame loop to the game.
#include "core/BoardCommands.h"
#include "core/Game.h"
#include "core/GameEvent.h"
#include "pilot/FlightFile.h"
#include "pilot/ReplayDriver.h"
#include "menus/Menu.h"
#include "menus/MenuMessage.h"
#include "pilot/ParCommand.h"
#include "platform/ChildProcess.h"
#include "platform/GLView.h"
#include "platform/MessageWindow.h"
#include "sys/DurableFile.h"
#include "sys/Host.h"
#include "sys/Localization.h"
#include "sys/Log.h"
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

// The platform's view calls these once per frame and once per forwarded
// event (GLView::Run, platform/GLView.cpp); they hand each to the one game.
// --field CODE: the first race's field, raced straight away.
bool g_fStartOnField = false;
uint32_t g_seedStartField = 0;
FieldSettings g_settingsStartField;

// --race FILE: the verified run raced against; the game takes it.
std::unique_ptr<ReplayFlight> g_prival;
std::string g_strRivalPilot; // the name g_prival's file carries, or ""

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
        Game::pGame->RaceAgainst(std::move(g_prival), g_strRivalPilot);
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

// The field of a --field or --par code (nullptr when none was given): its
// seed and the field settings its code names. False, with a line saying
// why, when it is missing, not a code or a custom field's.
bool ReadFieldCode(const char* program, const char* code, uint32_t* pseed, FieldSettings* psettings)
{
    FieldDensity density = FieldDensity::kNormal;
    if (!code || !FieldFromCode(code, pseed, &density)) {
        std::fprintf(stderr,
                     "%s: '%s' is not a field code; a code has 8 characters such as 0N1F-J9YR, "
                     "and -H for half density (as the pause and end-of-race screens show it)\n",
                     program, code ? code : "");
        return false;
    }
    if (density == FieldDensity::kCustom) {
        std::fprintf(stderr,
                     "%s: '%s' is a custom field: its settings are someone's own tuning values, "
                     "which a code cannot carry; race it from their replay with --race FILE\n",
                     program, code);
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
    g_strRivalPilot = preplay->pilot;
    return pflight;
}

// The game's window and frame loop, until the player quits.
int RunWindow(ScreenChoice screen)
{
    GLViewHooks hooks;
    hooks.startFullScreen = [screen]() {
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

// What the command line asks for.
struct CommandLine {
    const char* program = "vortlane";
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
    const char* boardAddress = nullptr;
    const char* joinName = nullptr;
    const char* sendPath = nullptr;
};

// What an option's handler says next: read on, or exit with that status
// (kIncomplete: the usage follows the line saying which option it was).
constexpr int kReadOn = -1;
constexpr int kIncomplete = -2;

enum class OptionValue {
    kNone,     // --name
    kRequired, // --name VALUE or --name=VALUE; the handler gets nullptr when it is missing or empty
    kOptional, // --name [VALUE] or --name=VALUE: the next argument when it is no option
};

struct Option {
    const char* name;
    const char* alias; // another spelling, or nullptr
    OptionValue value;
    // The option and its value as the help shows them, and its help lines
    // ('\n' between them); nullptr for an option the help leaves out.
    const char* usage;
    const char* help;
    int (*handle)(CommandLine& line, const char* value);
};

void PrintUsage(FILE* out, const char* program);

int TakePath(const char* value, const char** ppath)
{
    if (!value)
        return kIncomplete;
    *ppath = value;
    return kReadOn;
}

// Every option main takes, once each, in the order the help lists them. A new
// option is one entry here: both spellings and its help come from it.
const Option kOptions[] = {
    {"--windowed", nullptr, OptionValue::kNone, "--windowed", "play in a window this time (the stored choice is kept)",
     [](CommandLine& line, const char*) {
         line.screen = ScreenChoice::Windowed;
         return kReadOn;
     }},
    {"--fullscreen", nullptr, OptionValue::kNone, "--fullscreen",
     "play full screen this time (the stored choice is kept)",
     [](CommandLine& line, const char*) {
         line.screen = ScreenChoice::FullScreen;
         return kReadOn;
     }},
    {"--data", nullptr, OptionValue::kRequired, "--data DIR", "read images, sounds and music from DIR",
     [](CommandLine& line, const char* value) {
         if (!value)
             return kIncomplete;
         line.dataDir = value;
         return kReadOn;
     }},
    {"--field", nullptr, OptionValue::kRequired, "--field CODE", "start straight into a race on the field of that code",
     [](CommandLine& line, const char* value) {
         if (!ReadFieldCode(line.program, value, &g_seedStartField, &g_settingsStartField))
             return 2;
         g_fStartOnField = true;
         return kReadOn;
     }},
    {"--daily", nullptr, OptionValue::kOptional, "--daily [YYYY-MM-DD]",
     "start straight into the Daily Field of that date (UTC; today\nwithout a date)",
     [](CommandLine& line, const char* date) {
         int year, month, day;
         UtcDate(&year, &month, &day);
         if (date && !ParseIsoDate(date, &year, &month, &day)) {
             std::fprintf(stderr, "%s: '%s' is not a date; give it as YYYY-MM-DD, such as 2026-03-01\n", line.program,
                          date);
             return 2;
         }
         g_seedStartField = DailySeed(year, month, day);
         g_settingsStartField = StandardFieldSettings(FieldDensity::kNormal);
         g_fStartOnField = true;
         return kReadOn;
     }},
    {"--race", nullptr, OptionValue::kRequired, "--race FILE",
     "race against a recorded race: its field, its run as the ghost\n(a REPLAY file given alone does the same)",
     [](CommandLine& line, const char* value) { return TakePath(value, &line.racePath); }},
    {"--print-data-dir", nullptr, OptionValue::kNone, "--print-data-dir",
     "show the data folder the game would use and exit",
     [](CommandLine& line, const char*) {
         line.fPrintDataDir = true;
         return kReadOn;
     }},
    {"--replay", nullptr, OptionValue::kRequired, "--replay FILE",
     "play a recorded race back (\"Main Menu\" ends it); Space pauses,\n- and + change the speed, R restarts",
     [](CommandLine& line, const char* value) { return TakePath(value, &line.replayPath); }},
    {"--verify", nullptr, OptionValue::kNone, "--verify",
     "with --replay: replay it without a window as fast as possible,\nprint the result and exit 0 when it matches "
     "the recording",
     [](CommandLine& line, const char*) {
         line.fVerify = true;
         return kReadOn;
     }},
    {"--par", nullptr, OptionValue::kRequired, "--par CODE",
     "fly the field of that code with the par pilot, without a window;\nprint its par and keep it in the field's "
     "record",
     [](CommandLine& line, const char* value) {
         if (!ReadFieldCode(line.program, value, &line.seedPar, &line.settingsPar))
             return 2;
         line.fPar = true;
         return kReadOn;
     }},
    {"--out", nullptr, OptionValue::kRequired, "--out FILE",
     "with --par: also write the pilot's recording to FILE (- for\nstandard output); with --verify: the flight that "
     "verified",
     [](CommandLine& line, const char* value) { return TakePath(value, &line.parOutPath); }},
    {"--autopilot", nullptr, OptionValue::kRequired, "--autopilot FILE",
     "for testing: every race on the recording's field is flown by\nits inputs and recorded as a race (with "
     "--autopilot-speed N,\nN times as fast)",
     [](CommandLine& line, const char* value) { return TakePath(value, &line.autopilotPath); }},
    {"--autopilot-speed", nullptr, OptionValue::kRequired, nullptr, nullptr,
     [](CommandLine& line, const char* value) {
         if (!value)
             return kIncomplete;
         g_autopilotSpeed = std::atof(value);
         if (!(g_autopilotSpeed > 0.0 && g_autopilotSpeed <= 1000.0)) {
             std::fprintf(stderr, "%s: --autopilot-speed takes a number from above 0 to 1000\n", line.program);
             return 2;
         }
         return kReadOn;
     }},
    {"--board", nullptr, OptionValue::kRequired, "--board URL",
     "use the board at URL this time (the stored address is kept)",
     [](CommandLine& line, const char* value) { return TakePath(value, &line.boardAddress); }},
    {"--join", nullptr, OptionValue::kRequired, "--join NAME",
     "join the board (--board URL, or the stored one) as NAME and\nsend runs from now on, then exit",
     [](CommandLine& line, const char* value) { return TakePath(value, &line.joinName); }},
    {"--send", nullptr, OptionValue::kRequired, "--send FILE", "send a replay file to the board and exit",
     [](CommandLine& line, const char* value) { return TakePath(value, &line.sendPath); }},
    {"--verbose", nullptr, OptionValue::kNone, "--verbose", "also log how the window and the graphics came up",
     [](CommandLine&, const char*) {
         SetLogVerbose(true);
         return kReadOn;
     }},
    {"--help", "-h", OptionValue::kNone, "--help", "show this help and exit",
     [](CommandLine& line, const char*) {
         PrintUsage(stdout, line.program);
         return 0;
     }},
    {"--version", nullptr, OptionValue::kNone, "--version", "show the version and exit",
     [](CommandLine&, const char*) {
         std::printf("vortlane %s\n", VORTLANE_VERSION);
         return 0;
     }},
};

// The options' column in the help; a longer option goes on a line of its own.
constexpr int kHelpColumn = 17;

void PrintUsage(FILE* out, const char* program)
{
    std::fprintf(out,
                 "Usage: %s [OPTION]... [REPLAY]\n"
                 "Fly through the asteroid field and touch eight gates in order, as fast as you can.\n"
                 "\n",
                 program);
    for (const Option& option : kOptions) {
        if (!option.usage)
            continue;
        const int width = int(std::strlen(option.usage)) + 2;
        std::fprintf(out, "  %s", option.usage);
        if (width > kHelpColumn - 2)
            std::fprintf(out, "\n%*s", kHelpColumn, "");
        else
            std::fprintf(out, "%*s", kHelpColumn - width, "");
        for (const char* line = option.help; *line;) {
            const char* end = std::strchr(line, '\n');
            const int length = end ? int(end - line) : int(std::strlen(line));
            std::fprintf(out, "%.*s\n", length, line);
            if (!end)
                break;
            line = end + 1;
            std::fprintf(out, "%*s", kHelpColumn, "");
        }
    }
    std::fprintf(out, "\n"
                      "F11 or Alt+Enter switches between window and full screen; F12 saves a\n"
                      "screenshot in the Vortlane folder of your pictures folder; Ctrl+Q quits.\n");
}

// The table's option that arg spells, as --name or --name=VALUE (*pvalue is
// then the text after '='), or nullptr.
const Option* FindOption(const char* arg, const char** pvalue)
{
    *pvalue = nullptr;
    for (const Option& option : kOptions) {
        if ((option.alias && std::strcmp(arg, option.alias) == 0) || std::strcmp(arg, option.name) == 0)
            return &option;
        const size_t length = std::strlen(option.name);
        if (option.value != OptionValue::kNone && std::strncmp(arg, option.name, length) == 0 && arg[length] == '=') {
            *pvalue = arg + length + 1;
            return &option;
        }
    }
    return nullptr;
}

// Reads the options into *pline; kReadOn, or the status main exits with.
int ReadCommandLine(int argc, char** argv, CommandLine* pline)
{
    pline->program = argv[0];
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = nullptr;
        const Option* poption = FindOption(arg, &value);
        if (!poption && arg[0] != '-' && arg[0] != '\0' && !pline->racePath) {
            // A replay opened from a file manager (the desktop entry's %f).
            pline->racePath = arg;
            pline->fOpenedAsFile = true;
            continue;
        }
        int next = kIncomplete;
        if (poption) {
            // Spelled --name VALUE: the value is the next argument (for an
            // optional one, only when that is no option).
            const bool fTakesNext = value == nullptr && i + 1 < argc &&
                                    (poption->value == OptionValue::kRequired ||
                                     (poption->value == OptionValue::kOptional && argv[i + 1][0] != '-'));
            if (fTakesNext)
                value = argv[++i];
            if (poption->value == OptionValue::kRequired && value && value[0] == '\0')
                value = nullptr;
            next = poption->handle(*pline, value);
        }
        if (next == kIncomplete) {
            std::fprintf(stderr, "%s: unknown or incomplete option '%s'\n", argv[0], arg);
            PrintUsage(stderr, argv[0]);
            return 2;
        }
        if (next != kReadOn)
            return next;
    }
    return kReadOn;
}

// The options that only work together, and the ones that rule each other out.
int CheckCombinations(const CommandLine& line)
{
    if (line.parOutPath && !line.fPar && !line.fVerify) {
        std::fprintf(stderr, "%s: --out needs --par CODE or --verify\n", line.program);
        return 2;
    }
    if (line.fVerify && !line.replayPath) {
        std::fprintf(stderr, "%s: --verify needs --replay FILE\n", line.program);
        return 2;
    }
    return kReadOn;
}

// --par CODE: no window and no sound, the world alone, as fast as it goes.
int RunPar(const CommandLine& line)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    UseFieldSettingsForRun(line.settingsPar);
    // A recording on stdout leaves the par's line to stderr.
    const bool fOutIsStdout =
        line.parOutPath && (std::strcmp(line.parOutPath, "-") == 0 || std::strcmp(line.parOutPath, "/dev/stdout") == 0);
    return RunParCommand(line.seedPar, line.parOutPath, fOutIsStdout ? stderr : stdout, stderr);
}

// The recordings the command line names, read and checked before any window;
// kReadOn, or the status main exits with (--verify's own result too).
int LoadRecordings(const CommandLine& line)
{
    int status = 0;
    if (line.autopilotPath) {
        g_pautopilot = LoadFaithfulReplay(line.program, "fly by", line.autopilotPath, &status);
        if (!g_pautopilot)
            return status;
    }
    if (line.replayPath && line.racePath) {
        std::fprintf(stderr, "%s: --replay and --race each take the window; give one of them\n", line.program);
        return 2;
    }
    if (line.racePath) {
        g_prival = VerifiedRival(line.program, line.racePath, &status);
        if (!g_prival) {
            // A check stopped by a signal is no refusal to show.
            if (status == 2 && line.fOpenedAsFile)
                ShowRefusalInAWindow(line.racePath, line.screen);
            return status;
        }
    }
    if (line.replayPath) {
        std::unique_ptr<Replay> preplay = LoadFaithfulReplay(line.program, "replay", line.replayPath, &status);
        if (!preplay)
            return status;
        if (line.fVerify) {
            // No window and no sound: the world alone, as fast as it goes.
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!line.parOutPath)
                return VerifyReplay(*preplay, stdout);
            // The game checking a downloaded ghost reads the flight back
            // from here; nothing is written for one that does not verify.
            ReplayFlight flight;
            const int verdict = VerifyReplay(*preplay, stdout, &flight);
            std::string why;
            if (verdict == 0 && !WriteCommandOutput(line.parOutPath, FlightToText(flight), &why)) {
                std::fprintf(stderr, "%s: cannot write %s: %s\n", line.program, line.parOutPath, why.c_str());
                return 1;
            }
            return verdict;
        }
        g_preplayStart = std::move(preplay);
    }
    return kReadOn;
}

} // namespace

int main(int argc, char** argv)
{
    // Before SDL starts, which then leaves them to us.
    InstallQuitSignalHandlers();
    CommandLine line;
    int status = ReadCommandLine(argc, argv, &line);
    if (status == kReadOn)
        status = CheckCombinations(line);
    if (status != kReadOn)
        return status;
    if (!line.dataDir.empty())
        UseDataDir(line.dataDir);
    if (line.fPrintDataDir) {
        std::printf("%s\n", DataDir().c_str());
        return 0;
    }
    // A check only reads the player's settings, whatever state they are in.
    GameSettings::SetReadOnly(line.fVerify);
    GameSettings::Initialize();
    if (line.fPar)
        return RunPar(line);
    if (line.joinName || line.sendPath) {
        const std::string address = line.boardAddress ? line.boardAddress : "";
        status = line.joinName ? RunJoinCommand(address, line.joinName, stdout) : 0;
        if (status == 0 && line.sendPath)
            status = RunSendCommand(address, line.sendPath, stdout);
        return status;
    }
    if (line.boardAddress)
        Game::SetBoardAddressForRun(line.boardAddress);
    status = LoadRecordings(line);
    if (status != kReadOn)
        return status;
    InitLocalization();

    Game::SetParProgram(ChildProcess::OwnExecutable());
    return RunWindow(line.screen);
}
