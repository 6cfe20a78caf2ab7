// SPDX-License-Identifier: MIT
#pragma once

#include "platform/InputEvent.h"
#include "race/FieldSettings.h"
#include "world/RenderScale.h"
#include "world/WorldSounds.h"

#include <cstdint>
#include <string>
#include <memory>

class Universe;
class ControlsCard;
class StatusBadge;
class EngineHum;
class GameSound;
class GameEvent;
class RaceSession;
class ReplayDriver;
class ParJob;
class BoardLink;
class GhostJob;
struct BoardRow;
struct Replay;
struct ReplayFlight;

enum GameState {
    kGameStateRacing = 0,   // the pointer steers, keys and the wheel set the throttle
    kGameStatePaused = 1,   // the pause menu is drawn over the frozen world
    kGameStateMenu = 2,     // the menus are shown over the world
    kGameStateRaceOver = 3, // a request only: handled by SwitchToState, never stored
};

// The one top-level object of the running program. The view host creates it
// on its first frame, then calls Tick and Render once per frame and hands it
// every forwarded input event. Menus and the world reach it via pGame.
class Game {
public:
    static Game* pGame; // null until Init has run, and again after Shutdown

    // Builds the game (needs the current GL context) and only then sets pGame.
    static void Init(int width, int height);
    // Destroys the game at the end of a run, while its GL context is still
    // current; pGame is null from the start of the destruction.
    static void Shutdown();

    Game(int width, int height);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void SwitchToState(GameState state);
    // Hands the world its turn demand for this tick (from the latest
    // pointer position, the stick or the steering keys), then ticks it.
    void Tick();
    // Ends the race when the world's last tick touched the last gate. Done
    // after each of the game's own ticks of the world, and before a frame is
    // stepped or drawn, for a world that someone else has stepped.
    void NoticeRaceFinished();
    // Draws the frame; the world is only looked at.
    void Render(int width, int height);
    // After each frame shown, for the scene's render scale (Universe::FrameDrawn).
    void FrameDrawn(double now, double drawSeconds, double periodSeconds);
    // The turn demand for a view of that size: from the held steering keys
    // or d-pad, else from the pointer, or from the left stick when it moved
    // last; (0, 0) outside a race.
    void GetTurnDemand(int width, int height, float* pxTurn, float* pyTurn) const;
    // Steering keys ramp from this share of a full turn to all of it over
    // this long, so a tap nudges and a hold turns hard.
    static constexpr float kSteerRampStart = 0.35f;
    static constexpr double kSteerRampSeconds = 0.3;
    // The event stays the caller's.
    void HandleEvent(const GameEvent* pevent);

    // Starts a race on the field of the given seed, from the menus or from a
    // paused race (which is abandoned). The menu that asks clears itself.
    void RaceField(uint32_t seed);
    // The same with the field's own settings for this race, whatever the
    // player's are (a shared code, the Daily Field, the field again).
    void RaceField(uint32_t seed, const FieldSettings& settings);
    // Races the field of a verified recording with that run as the rival:
    // its ghost, and its splits and time for the cockpit and the end screen.
    // It stays the rival while its field is raced again.
    void RaceAgainst(std::unique_ptr<ReplayFlight> prival, const std::string& name = std::string());
    // Practises the field from gate iGate (2 to 8, as the player counts
    // them): the ship starts on the gate before, the earlier gates touched.
    // A practice run is timed and shown but never recorded or ranked.
    void PractiseField(uint32_t seed, const FieldSettings& settings, int iGate);
    // The gate the race is practised from (2 to 8), or 0 for a race.
    int GetPracticeGate() const { return m_iPracticeGate; }
    // The gate a practice from the pause screen starts from: the one
    // practised, else the one the ship heads for (2 at the least).
    int GetPracticeGateOffered() const;
    const ReplayFlight* GetRival() const { return m_prival.get(); }
    // Plays a recording back in the window, paced by the clock: a race on its
    // field flown by its ticks alone; the pointer and throttle keys do
    // nothing, the pause key pauses.
    void PlayReplay(std::unique_ptr<Replay> preplay);
    bool IsReplaying() const { return m_preplayDriver != nullptr; }
    // The viewer's controls while a replay plays: Space holds and resumes
    // it, - and + step the speed through x1/4, x1/2, x1, x2 and x4, R starts
    // it again from the start.
    static constexpr int kReplaySpeedCount = 5;
    double GetReplaySpeed() const;
    bool IsReplayHeld() const { return m_fReplayHeld; }

    // Where the game's ticks take their time from: a monotonic reading in
    // microseconds. Replaceable so that a caller can drive the game by
    // recorded or made-up steps (null restores the real clock).
    typedef uint64_t (*MicrosecondClock)();
    static void SetClock(MicrosecondClock pclock);

    // The program that flies a field's par in a copy of its own (this
    // game's executable); "" (the default, as in tests) computes no par.
    static void SetParProgram(const std::string& program);
    // The card with the field's code, par and medal times over the first
    // seconds of a race.
    bool IsStartCardShown() const { return m_pstartCard != nullptr; }
    static constexpr double kStartCardSeconds = 6.0;
    bool IsParBeingFlown() const;
    // Restarts the race on the same field at once (the retry key).
    void RetryRace();
    // The count ("3", "2", "1") before a race's clock runs: the world waits,
    // untouched and unrecorded, so a replay never holds it. The throttle
    // keys already set the throttle the race starts with.
    static constexpr double kStartCountSeconds = 3.0;
    bool IsStartCounting() const { return m_usStartCount > 0; }
    // The length of the count of the races started from now on (tests that
    // drive races tick by tick start them with none).
    static void SetStartCountSeconds(double seconds);
    // For testing the whole race cycle on real fields: every race on the
    // recording's field is flown by its inputs (the pointer and the throttle
    // keys do nothing), speed times as fast as it was flown, and recorded and
    // ranked as a race. Takes the recording.
    void SetAutopilot(std::unique_ptr<Replay> preplay, double speed);
    // Whether a key is held, by its key character; replaceable so that a
    // test can hold the steering keys (null restores the keyboard's).
    typedef bool (*KeyHeldProbe)(unsigned short keyChar);
    static void SetKeyHeldProbe(KeyHeldProbe pprobe);
    // The same for a controller's d-pad: its deflection, x right, y up.
    typedef void (*PadHeldProbe)(int* px, int* py);
    static void SetPadHeldProbe(PadHeldProbe pprobe);

    // The seed the current world was built from.
    uint32_t GetRaceSeed() const { return m_seedRace; }
    // The field settings the current world was built with.
    const FieldSettings& GetRaceSettings() const { return m_settingsRace; }

    GameState GetState() const { return m_state; }
    // The controls card over the first race of a run, until the throttle is
    // first raised or for kControlsCardSeconds of race at most.
    bool IsControlsCardShown() const { return m_pcard != nullptr; }
    static constexpr double kControlsCardSeconds = 10.0;
    const RaceSession* GetRaceSession() const { return m_psession.get(); }

    // The board: the outbox, the join and the standings (GameBoard.cpp).
    BoardLink& GetBoard() { return *m_pboard; }
    // --board URL: the board's address for this run; the stored one stays.
    static void SetBoardAddressForRun(const std::string& address);
    // Reads the player's board settings and token again (after the
    // Online screen changed them).
    void ConfigureBoard();
    // A row of the Daily Board raced as the ghost on today's Daily Field:
    // the race starts (the menus cleared) once its run has been downloaded
    // and has verified; DailyRowStatus says how far it is ("" when no row
    // is chosen), and says so when it never will.
    void RaceDailyRow(const BoardRow& row);
    std::string DailyRowStatus() const;
    // The Daily Board left before the row's race began: none begins.
    void CancelDailyRow();
    // What the start card says of the board's ghost chosen for this race
    // ("" when the ghost row is not WORLD or NEXT, or the field has no board).
    std::string BoardGhostLine() const;
    Universe* GetUniverse() { return m_puniverse.get(); }
    const Universe* GetUniverse() const { return m_puniverse.get(); }
    double GetLastFrameTime() const { return m_dtLast; }

private:
    // Makes the game's world: it ends the race when the world reports its
    // last gate touched.
    void NewWorld(uint32_t seed);
    // Keeps the world's learned render scale for the next world.
    void KeepRenderScale();
    static void PlayWorldSoundOf(void* pgame, WorldSound sound);

    void ChangeThrottle(bool fUp);
    // The held steering keys' (else the d-pad's) direction, -1, 0 or 1 per axis.
    bool GetSteerKeysHeld(float* pxKeys, float* pyKeys) const;
    double m_secondsSteerKeysHeld = 0.0;
    void KeepBackdropGateClear(int width, int height);
    void PauseRace();
    // A game-controller button in a race; false when it means nothing there.
    bool HandleRacePadButton(PadButton button);

    GameState m_state;
    std::unique_ptr<Universe> m_puniverse;
    RenderScale m_renderScaleLearned; // AUTO's scale, carried from world to world
    uint64_t m_timeLast;              // monotonic clock, microseconds
    double m_dtLast;                  // seconds between the last two ticks
    std::unique_ptr<GameSound> m_psndFanfare;
    std::unique_ptr<GameSound> m_psndControls;
    std::unique_ptr<EngineHum> m_phum;
    bool m_fSpeedEffects = true;                               // copy of "SpeedEffects"
    std::unique_ptr<GameSound> m_apsndWorld[kWorldSoundCount]; // by WorldSound
    unsigned short m_keyThrustUp;
    bool m_fThrustKeysByPosition = true;
    unsigned short m_keyThrustDown;
    unsigned short m_keyPause;
    double m_dblMouseSensitivity;
    float m_fltMouseDeadCenter;
    int m_xMouse; // view pixels, origin bottom-left, y upward
    int m_yMouse;
    // The view as last drawn, which the pointer's position is read against.
    int m_widthView;
    int m_heightView;

    uint32_t m_seedRace; // the current world's field
    uint32_t m_seedNext; // the field of the next race when m_fSeedNext
    bool m_fSeedNext;
    FieldSettings m_settingsRace;
    FieldSettings m_settingsNext; // the next race's field settings when m_fSettingsNext
    bool m_fSettingsNext = false;
    std::unique_ptr<ReplayFlight> m_prival;  // the run raced against, or null
    std::unique_ptr<RaceSession> m_psession; // the time attack of the last race started, or null
    bool m_fPauseOnFocusLoss = true;         // copy of "PauseOnFocusLoss"
    int m_cRacesStarted = 0;
    std::unique_ptr<ControlsCard> m_pcard; // shown over the first race
    // "Screenshot saved" for a moment after F12, and a replay's speed.
    std::unique_ptr<StatusBadge> m_pnoticeBadge;
    std::unique_ptr<StatusBadge> m_preplayBadge;
    int m_cScreenshotsShown = 0;
    uint64_t m_usNoticeUntil = 0;
    void RenderBadges(int width, int height);
    // The left stick steers instead of the pointer from its last move until
    // the pointer's next move; its deflection stands in for the pointer's.
    bool m_fStickSteers = false;
    float m_xStick = 0.0f;
    float m_yStick = 0.0f;
    std::unique_ptr<Replay> m_preplay;             // the recording being played back, or null
    std::unique_ptr<ReplayDriver> m_preplayDriver; // flies m_puniverse by m_preplay
    uint64_t m_usReplayClock;                      // recorded time the playback has reached (not while paused)
    int m_iReplaySpeed = 2;                        // index into the speeds, x1
    bool m_fReplayHeld = false;                    // the viewer holds the playback

    static MicrosecondClock m_pclock;
    static KeyHeldProbe m_pkeyHeld;
    static PadHeldProbe m_ppadHeld;
    // The steering keys while a race runs: left, right, up, down. Held, they
    // steer as the pointer at the view's edge does.
    unsigned short m_akeySteer[4] = {};

    // ---- Par, start card and retry (GamePar.cpp) ----
    std::unique_ptr<ParJob> m_pparJob; // the pilot's copy of the game, or null
    std::unique_ptr<ControlsCard> m_pstartCard;
    uint64_t m_usStartCount = 0; // of the count still to run
    int m_startCountShown = 0;   // the number m_pcountCard shows
    std::unique_ptr<ControlsCard> m_pcountCard;
    int m_iPracticeGate = 0;                       // of the race running
    int m_iPracticeNext = 0;                       // of the next race started
    std::unique_ptr<ControlsCard> m_ppracticeCard; // says the run is not recorded, all through it
    void StartPracticeCard();
    static double m_startCountSeconds;
    // Runs the count down by a frame's time; false once it is out.
    bool TickStartCount(uint64_t dtUs);
    bool m_fStartCardHasPar = false;
    unsigned short m_keyRetry = 'r';
    static std::string m_strParProgram;
    void StartParCard();
    // Each frame: hears from the pilot's copy, starts one for a field
    // without a par, retires the start card.
    void TickPar();
    int RenderPar(int width, int height);
    bool IsRetryEvent(const GameEvent* pevent) const;
    // ---- The board (GameBoard.cpp) ----
    std::unique_ptr<BoardLink> m_pboard;
    static std::string m_strBoardAddressForRun;
    static bool m_fBoardAddressForRun;
    // A finished race on a coded field goes to the outbox.
    void BoardRaceFinished();
    // The start card's line of the field's world best and the player's rank.
    std::string StartCardBoardLine();
    std::string m_strStartCardBoardLine;
    // Each frame: the board's answers, and the start card redone when its line came.
    void TickBoard();
    // The board's run raced as this race's ghost: chosen once the field's
    // board is known, downloaded and checked by a GhostJob, handed to the
    // session when it has verified.
    std::unique_ptr<GhostJob> m_pghostJob;
    int m_ghostWanted = 0; // kGhostWorld, kGhostNext, or 0 for none of the board's
    bool m_fGhostGiven = false;
    bool m_fGhostChosen = false; // this race's run has been picked from the board
    bool m_fGhostNone = false;   // the board lists no such run with a replay
    std::string m_strGhostName;
    void StartBoardGhost();
    void TickBoardGhost();
    std::unique_ptr<GhostJob> m_pdailyRowJob; // the Daily Board row to race, until it is raced
    std::string m_strDailyRowName;
    std::string m_strRivalName; // the board's player whose run m_prival is, or ""

    std::unique_ptr<Replay> m_pautopilot;
    std::unique_ptr<ReplayDriver> m_pautopilotDriver; // flies the current race by m_pautopilot
    double m_autopilotSpeed = 1.0;
    uint64_t m_usAutopilotClock = 0;
    void StartAutopilot();
    // Flies this frame's share of the recording; false when there is no autopilot.
    bool TickAutopilot(uint64_t dtUs);

    void StartRace();
    void DropReplay();
    // A viewer key during a replay; false when it is none.
    bool HandleReplayKey(const GameEvent* pevent);
    void RestartReplay();
    // From a race or its pause screen back to the menus state, music stopped.
    void LeaveRaceForMenus();
};

// The fixed OpenGL state the game sets once at its construction (shading,
// depth, light 0, culling, blending); also for drawing tests without a game.
void GameSetFixedGLState();

// The turn demand for a pointer at (x, y) in a view of width x height pixels:
// each component runs from -s at one edge to +s at the other (y positive
// above the centre) and is 0 inside the dead zone. A view with no width or
// height asks for no turn.
void GameTurnDemand(int x, int y, int width, int height, double sensitivity, float deadCenter, float* pxTurn,
                    float* pyTurn);

// The pointer position in a view of width x height pixels that a stick
// deflection (each axis -1 to 1, y upward) stands for: the centre at rest,
// the view's edges at full deflection.
void GameStickToPointer(float xStick, float yStick, int width, int height, int* px, int* py);

// The race time in whole seconds, truncated toward zero.
int GameRaceSeconds(double timeElapsed);
