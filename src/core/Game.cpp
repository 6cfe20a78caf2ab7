// SPDX-License-Identifier: MIT
#include "core/Game.h"

#include "audio/AudioOutput.h"
#include "audio/GameMusic.h"
#include "audio/EngineHum.h"
#include "audio/GameSound.h"
#include "core/GameEvent.h"
#include "core/GhostJob.h"
#include "core/ParJob.h"
#include "online/BoardLink.h"
#include "core/RaceSession.h"
#include "pilot/ReplayDriver.h"
#include "menus/ControlsCard.h"
#include "menus/Menu.h"
#include "menus/MenuGame.h"
#include "menus/MenuText.h"
#include "menus/StatusBadge.h"
#include "sys/AssetFiles.h"
#include "sys/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Gamepads.h"
#include "sys/KeyCodes.h"
#include "sys/Log.h"
#include "platform/AudioDevice.h"
#include "platform/Memory.h"
#include "platform/Screenshot.h"
#include "race/FieldCode.h"
#include "race/RaceTime.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/GateMarker.h"
#include "world/Universe.h"
#include "world/Throttle.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {
// Far more than any watcher's frame needs of a recording's steps.
constexpr int kMaxReplayStepsPerFrame = 2000;
} // namespace

Game* Game::pGame = nullptr;
Game::MicrosecondClock Game::m_pclock = MonotonicMicroseconds;

void Game::SetClock(MicrosecondClock pclock) { m_pclock = pclock ? pclock : MonotonicMicroseconds; }

Game::KeyHeldProbe Game::m_pkeyHeld = IsKeyCharacterHeld;

void Game::SetKeyHeldProbe(KeyHeldProbe pprobe) { m_pkeyHeld = pprobe ? pprobe : IsKeyCharacterHeld; }

Game::PadHeldProbe Game::m_ppadHeld = HeldPadDirection;

void Game::SetPadHeldProbe(PadHeldProbe pprobe) { m_ppadHeld = pprobe ? pprobe : HeldPadDirection; }

void Game::Init(int width, int height)
{
    // What writes killed midway left behind; files being written are left.
    RecordStore::RemoveStaleTempFiles(RecordStore().Folder());
    // The mixer plays on the platform's device, opened at the first sound.
    SetAudioDeviceOpener(OpenAudioDevice);
    // Assigned only once construction is done: pGame stays null while the game is built.
    pGame = new Game(width, height);
}

void Game::Shutdown()
{
    const std::unique_ptr<Game> pgame(pGame);
    pGame = nullptr;
}

void GameSetFixedGLState()
{
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    const GLfloat ambient[] = {0.1f, 0.1f, 0.1f, 1.0f};
    const GLfloat diffuse[] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat specular[] = {0.6f, 0.6f, 0.6f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilMask(0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

Game::Game(int width, int height)
    : m_state(kGameStateMenu),
      m_puniverse(nullptr),
      m_timeLast(0),
      m_dtLast(0.0),
      m_psndFanfare(nullptr),
      m_psndControls(nullptr),
      m_keyThrustUp(0),
      m_keyThrustDown(0),
      m_keyPause(0),
      m_dblMouseSensitivity(0.0),
      m_fltMouseDeadCenter(0.0f),
      m_xMouse(width / 2),
      m_yMouse(height / 2),
      m_widthView(width),
      m_heightView(height),
      m_seedRace(0),
      m_seedNext(0),
      m_fSeedNext(false),
      m_psession(nullptr),
      m_preplay(nullptr),
      m_preplayDriver(nullptr),
      m_usReplayClock(0)
{
    ApplyStoredLanguage();
    m_pboard = std::make_unique<BoardLink>(BoardOutbox(), BoardStandingsCache());
    ConfigureBoard();
    Menu::SetCurrent(std::make_unique<MenuMain>());
    GameSetFixedGLState();
    m_settingsRace = FieldSettingsFromStore();

    GLint alphaBits = 0, stencilBits = 0, depthBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    LogDebug("Alpha bits  = %d, Stencil bits = %d, Depth bits = %d", alphaBits, stencilBits, depthBits);

    m_timeLast = m_pclock();

    m_psndFanfare = std::make_unique<GameSound>(Asset::kFanfareSound.szName);
    m_psndControls = std::make_unique<GameSound>(Asset::kControlsSound.szName);
    m_phum = std::make_unique<EngineHum>();
    m_apsndWorld[int(WorldSound::kWham)] = std::make_unique<GameSound>(Asset::kWhamSound.szName);
    m_apsndWorld[int(WorldSound::kAttention)] = std::make_unique<GameSound>(Asset::kAttentionSound.szName);
    m_apsndWorld[int(WorldSound::kWarning)] = std::make_unique<GameSound>(Asset::kWarningSound.szName);
    SetWorldSoundPlayer(&Game::PlayWorldSoundOf, this);
    // The menus' backdrop is a fresh field each run.
    NewWorld(NewRaceSeed());
    SwitchToState(kGameStateMenu);
    m_psndFanfare->Play();
}

Game::~Game()
{
    SetWorldSoundPlayer(nullptr, nullptr);
    DropReplay();
    m_pautopilotDriver.reset();
    m_pautopilot.reset();
    m_pparJob.reset();
    m_pghostJob.reset();
    m_pdailyRowJob.reset();
    m_pstartCard.reset();
    m_pcountCard.reset();
    m_ppracticeCard.reset();
    // The card and the session look at the world: they go first.
    m_pcard.reset();
    m_psession.reset();
    m_puniverse.reset();
    m_phum.reset();
    Menu::ClearCurrent();
}

void Game::SwitchToState(GameState state)
{
    switch (state) {
    case kGameStateMenu:
        // Leaving a replay for the menus ends it (never from inside its tick:
        // the finish keeps it until the player moves on).
        DropReplay();
        // A shared field's or a replay's settings held for that run only.
        ClearFieldSettingsForRun();
        m_puniverse->PlayerWantsToGo(0.0f);
        m_puniverse->SetCockpitVisible(false);
        m_state = kGameStateMenu;
        break;

    case kGameStatePaused:
        // The caller pauses the world: the pause menu only shows over it.
        Menu::SetCurrent(std::make_unique<MenuPaused>());
        m_state = kGameStatePaused;
        break;

    case kGameStateRacing:
        if (m_state == kGameStateMenu) {
            StartRace();
            m_dblMouseSensitivity = GameSettings::GetFloatParam(SettingKey::kMouseSensitivity);
            m_fltMouseDeadCenter = GameSettings::GetFloatParam(SettingKey::kMouseDeadCenterPct);
            m_keyThrustUp = GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustUp);
            m_keyThrustDown = GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustDown);
            m_fThrustKeysByPosition = GameSettings::GetIntParam(SettingKey::kKeyThrustByPosition) != 0;
            m_keyPause = GameSettings::GetUniCharParam(SettingKey::kKeyDefaultPause);
            m_keyRetry = GameSettings::GetUniCharParam(SettingKey::kKeyRetry);
            m_akeySteer[0] = GameSettings::GetUniCharParam(SettingKey::kKeySteerLeft);
            m_akeySteer[1] = GameSettings::GetUniCharParam(SettingKey::kKeySteerRight);
            m_akeySteer[2] = GameSettings::GetUniCharParam(SettingKey::kKeySteerUp);
            m_akeySteer[3] = GameSettings::GetUniCharParam(SettingKey::kKeySteerDown);
            m_fPauseOnFocusLoss = GameSettings::GetIntParam(SettingKey::kPauseOnFocusLoss) != 0;
            m_fSpeedEffects = GameSettings::GetIntParam(SettingKey::kSpeedEffects) != 0;
            GameMusic::SetTrackVolume(GameSettings::GetFloatParam(SettingKey::kMusicVolume));
            GameMusic::StartTrack();
        } else if (m_state == kGameStatePaused) {
            m_puniverse->Unpause();
        }
        m_state = kGameStateRacing;
        break;

    case kGameStateRaceOver:
        // Only a running race can finish; any other state keeps its course.
        if (m_state != kGameStateRacing)
            break;
        GameMusic::StopTrack();
        if (m_puniverse->IsRaceFinished())
            m_psndFanfare->Play();
        {
            // The clock as the last gate was touched, before that tick's step.
            const double t = m_puniverse->GetRaceTime();
            RaceResult result;
            if (m_psession != nullptr) {
                result = m_psession->Finish();
                BoardRaceFinished();
            } else {
                // A replay's finish is shown, never ranked or recorded.
                result.seed = m_seedRace;
                result.ms = RaceMilliseconds(t);
                result.fReplay = m_preplayDriver != nullptr;
                result.fPractice = m_iPracticeGate > 0;
                result.fReplayEnded = result.fReplay && !m_puniverse->IsRaceFinished();
                for (int i = 0; i < kRaceGateCount; ++i)
                    result.asplitMs[i] = RaceMilliseconds(m_puniverse->GetGateTime(i));
            }
            Menu::SetCurrent(std::make_unique<MenuEndGame>(GameRaceSeconds(t), result));
        }
        m_puniverse->Pause();
        m_puniverse->SetCockpitVisible(false);
        m_state = kGameStateMenu;
        break;
    }
}

void Game::KeepRenderScale()
{
    if (m_puniverse)
        m_renderScaleLearned = m_puniverse->GetRenderScale();
}

void Game::NewWorld(uint32_t seed)
{
    KeepRenderScale();
    m_puniverse = std::make_unique<Universe>(seed);
    m_puniverse->GetRenderScale().ContinueFrom(m_renderScaleLearned);
}

void Game::NoticeRaceFinished()
{
    if (m_puniverse->TakeRaceFinished())
        SwitchToState(kGameStateRaceOver);
}

void Game::PlayWorldSoundOf(void* pgame, WorldSound sound)
{
    static_cast<Game*>(pgame)->m_apsndWorld[int(sound)]->Play();
}

void Game::StartRace()
{
    // A replay plays once; starting again from its end is a new race.
    if (m_preplayDriver != nullptr)
        DropReplay();
    KeepRenderScale();
    m_puniverse.reset(); // a world's construction must not see the old one
    m_psession.reset();
    // The seed alone (with the field settings) decides the asteroids and
    // the course, so a field can be raced again, or replayed.
    // A replay, a shared code or the Daily Field bring their own field
    // settings, for this race only; "Start Race" races the player's.
    ClearFieldSettingsForRun();
    if (m_preplay != nullptr) {
        m_seedRace = m_preplay->seed;
        UseFieldSettingsForRun(m_preplay->settings);
    } else {
        m_seedRace = m_fSeedNext ? m_seedNext : NewRaceSeed();
        if (m_fSeedNext && m_fSettingsNext)
            UseFieldSettingsForRun(m_settingsNext);
    }
    m_fSeedNext = false;
    m_fSettingsNext = false;
    m_settingsRace = FieldSettingsFromStore();
    // The rival run stays only while its own field is raced.
    if (m_prival && (m_preplay || m_prival->seed != m_seedRace || m_prival->settings != m_settingsRace))
        m_prival.reset();
    NewWorld(m_seedRace);
    m_iPracticeGate = m_preplay == nullptr ? m_iPracticeNext : 0;
    m_iPracticeNext = 0;
    if (m_iPracticeGate > 0)
        m_puniverse->StartFromGate(m_iPracticeGate - 1);
    // The first race of a run shows how to play until the throttle moves.
    ++m_cRacesStarted;
    m_pcard.reset();
    // A replay shows its viewer's keys instead, at every start.
    if (m_preplay)
        m_pcard = std::make_unique<ControlsCard>(ReplayControlsCardLines());
    else if (m_cRacesStarted == 1)
        m_pcard = std::make_unique<ControlsCard>();
    // The old world and its asteroids' shared resources are gone by now.
    ReturnFreedMemoryToSystem();
    if (m_preplay != nullptr) {
        m_preplayDriver = std::make_unique<ReplayDriver>(m_preplay.get(), m_puniverse.get());
        m_usReplayClock = 0;
        m_fReplayHeld = false;
    } else if (m_iPracticeGate == 0) {
        m_psession = std::make_unique<RaceSession>(m_seedRace, m_puniverse.get(), m_prival.get());
        if (m_prival != nullptr)
            m_psession->SetRivalName(m_strRivalName);
    }
    StartBoardGhost();
    StartParCard();
    StartAutopilot();
    StartPracticeCard();
    // A race waits for its player; a replay plays at once.
    m_usStartCount = m_psession != nullptr || m_iPracticeGate > 0 ? uint64_t(m_startCountSeconds * 1e6) : 0;
    m_startCountShown = 0;
    m_pcountCard.reset();
    TickStartCount(0);
}

void Game::DropReplay()
{
    m_preplayDriver.reset();
    m_preplay.reset();
}

void Game::LeaveRaceForMenus()
{
    if (m_state == kGameStatePaused || m_state == kGameStateRacing) {
        GameMusic::StopTrack();
        SwitchToState(kGameStateMenu);
    }
}

void Game::RaceField(uint32_t seed)
{
    // A new world is built only from the menus' state.
    LeaveRaceForMenus();
    m_seedNext = seed;
    m_fSeedNext = true;
    SwitchToState(kGameStateRacing);
}

void Game::RaceField(uint32_t seed, const FieldSettings& settings)
{
    m_settingsNext = settings;
    m_fSettingsNext = true;
    RaceField(seed);
}

void Game::PractiseField(uint32_t seed, const FieldSettings& settings, int iGate)
{
    m_iPracticeNext = iGate >= 2 && iGate <= kRaceGateCount ? iGate : 0;
    RaceField(seed, settings);
}

void Game::RaceAgainst(std::unique_ptr<ReplayFlight> prival, const std::string& name)
{
    LeaveRaceForMenus();
    m_prival = std::move(prival);
    m_strRivalName = name;
    RaceField(m_prival->seed, m_prival->settings);
}

void Game::PlayReplay(std::unique_ptr<Replay> preplay)
{
    LeaveRaceForMenus();
    m_preplay = std::move(preplay);
    SwitchToState(kGameStateRacing);
}

double Game::GetReplaySpeed() const
{
    static const double kaSpeed[kReplaySpeedCount] = {0.25, 0.5, 1.0, 2.0, 4.0};
    return kaSpeed[m_iReplaySpeed];
}

bool Game::HandleReplayKey(const GameEvent* pevent)
{
    if (pevent->IsKeyCharacter(KeyCode::kSpace)) {
        m_fReplayHeld = !m_fReplayHeld;
    } else if (pevent->KeyTextContains('-')) {
        m_iReplaySpeed = m_iReplaySpeed > 0 ? m_iReplaySpeed - 1 : 0;
    } else if (pevent->KeyTextContains('+') || pevent->KeyTextContains('=')) {
        m_iReplaySpeed = m_iReplaySpeed < kReplaySpeedCount - 1 ? m_iReplaySpeed + 1 : m_iReplaySpeed;
    } else if (pevent->KeyTextContains('r') || pevent->KeyTextContains('R')) {
        RestartReplay();
    } else {
        return false;
    }
    return true;
}

void Game::RestartReplay()
{
    // The recording is kept; only its flight starts again, on a new world.
    std::unique_ptr<Replay> preplay = std::move(m_preplay);
    DropReplay();
    PlayReplay(std::move(preplay));
}

void Game::Tick()
{
    NoticeRaceFinished();
    const uint64_t now = m_pclock();
    // A stalled or suspended frame counts as one long step, no longer, as
    // recordings hold it.
    const uint64_t dtUs = std::min<uint64_t>(now - m_timeLast, Replay::kMaxTickUs);
    m_dtLast = static_cast<double>(dtUs) / 1000000.0;
    m_timeLast = now;
    TickPar();
    // The hum sounds while a race (or its replay) runs, the count included.
    m_phum->Tick(m_fSpeedEffects && m_state == kGameStateRacing && !m_puniverse->IsRaceFinished(),
                 m_puniverse->GetCamera()->GetTargetVPct(), m_dtLast);
    TickBoard();
    if (m_preplayDriver != nullptr) {
        // The recording's own steps, as many as the real time allows, so it
        // plays at the pace it was flown whatever this machine's frame rate.
        if (m_pcard != nullptr && m_usReplayClock >= uint64_t(kControlsCardSeconds * 1e6)) {
            m_pcard.reset();
        }
        if (m_state == kGameStateRacing) {
            if (!m_fReplayHeld)
                m_usReplayClock += uint64_t(double(dtUs) * GetReplaySpeed());
            // Bounded per frame, so a recording of countless empty steps
            // plays slowly instead of freezing the window.
            int cSteps = 0;
            while (!m_preplayDriver->IsDone() && cSteps < kMaxReplayStepsPerFrame &&
                   m_preplayDriver->ElapsedUs() + m_preplayDriver->NextStepUs() <= m_usReplayClock) {
                m_preplayDriver->Step();
                ++cSteps;
                NoticeRaceFinished();
            }
            if (cSteps == kMaxReplayStepsPerFrame)
                m_usReplayClock = m_preplayDriver->ElapsedUs();
            // A recording that stops short of the finish ends here too.
            if (m_preplayDriver->IsDone() && !m_puniverse->IsRaceFinished())
                SwitchToState(kGameStateRaceOver);
        } else {
            m_puniverse->Tick(m_dtLast); // frozen behind the menus, as in a race
            NoticeRaceFinished();
        }
        return;
    }
    if (TickStartCount(dtUs))
        return;
    if (m_pcard != nullptr &&
        (m_puniverse->GetCamera()->GetTargetVPct() > 0.0f || m_puniverse->GetTimeElapsed() >= kControlsCardSeconds)) {
        m_pcard.reset();
    }
    if (TickAutopilot(dtUs))
        return;
    // Taken here, not when drawing: drawing leaves the world alone, and a
    // pointer move steers the very next tick.
    float xTurn, yTurn;
    // The keys' ramp counts the time they have been held before this tick:
    // the recording keeps the turn it gave, so replays fly the same.
    GetTurnDemand(m_widthView, m_heightView, &xTurn, &yTurn);
    float xKeys, yKeys;
    m_secondsSteerKeysHeld =
        m_state == kGameStateRacing && GetSteerKeysHeld(&xKeys, &yKeys) ? m_secondsSteerKeysHeld + m_dtLast : 0.0;
    m_puniverse->PlayerWantsToTurn(xTurn, yTurn);
    const bool fRecording = m_state == kGameStateRacing || m_state == kGameStatePaused;
    if (m_psession != nullptr && fRecording)
        m_psession->BeforeTick(dtUs, xTurn, yTurn);
    m_puniverse->Tick(m_dtLast);
    NoticeRaceFinished();
    if (m_psession != nullptr && m_state == kGameStateRacing)
        m_psession->AfterTick();
}

bool Game::GetSteerKeysHeld(float* pxKeys, float* pyKeys) const
{
    int xPad = 0, yPad = 0;
    m_ppadHeld(&xPad, &yPad);
    *pxKeys = float(m_pkeyHeld(m_akeySteer[1])) - float(m_pkeyHeld(m_akeySteer[0]));
    *pyKeys = float(m_pkeyHeld(m_akeySteer[2])) - float(m_pkeyHeld(m_akeySteer[3]));
    if (*pxKeys == 0.0f && *pyKeys == 0.0f) {
        *pxKeys = float(xPad);
        *pyKeys = float(yPad);
    }
    return *pxKeys != 0.0f || *pyKeys != 0.0f;
}

void Game::GetTurnDemand(int width, int height, float* pxTurn, float* pyTurn) const
{
    *pxTurn = 0.0f;
    *pyTurn = 0.0f;
    if (m_state != kGameStateRacing)
        return;
    // Held steering keys, or a held d-pad, turn as hard as the pointer at
    // the view's edge once held for kSteerRampSeconds; a tap turns gently.
    float xKeys, yKeys;
    if (GetSteerKeysHeld(&xKeys, &yKeys)) {
        const float ramp = std::min(1.0f, float(m_secondsSteerKeysHeld / kSteerRampSeconds));
        const float strength = kSteerRampStart + (1.0f - kSteerRampStart) * ramp;
        *pxTurn = xKeys * strength * float(m_dblMouseSensitivity);
        *pyTurn = yKeys * strength * float(m_dblMouseSensitivity);
        return;
    }
    int x = m_xMouse, y = m_yMouse;
    if (m_fStickSteers)
        GameStickToPointer(m_xStick, m_yStick, width, height, &x, &y);
    GameTurnDemand(x, y, width, height, m_dblMouseSensitivity, m_fltMouseDeadCenter, pxTurn, pyTurn);
}

void Game::Render(int width, int height)
{
    NoticeRaceFinished();
    m_widthView = width;
    m_heightView = height;
    KeepBackdropGateClear(width, height);
    m_puniverse->Render(width, height);
    // The first race's card stands under the start card, never over it.
    const int yBelowStartCard = RenderPar(width, height);
    if (m_pcard != nullptr && m_state == kGameStateRacing)
        m_pcard->Render(width, height, yBelowStartCard);
    if (m_state == kGameStatePaused || m_state == kGameStateMenu)
        Menu::RenderCurrent(width, height);
    RenderBadges(width, height);
}

void Game::RenderBadges(int width, int height)
{
    const uint64_t now = m_pclock();
    // The shot is saved after its frame: the notice is never in the picture.
    const int cShots = CountScreenshotsSaved();
    if (cShots != m_cScreenshotsShown) {
        m_cScreenshotsShown = cShots;
        m_usNoticeUntil = now + 2000000;
        if (m_pnoticeBadge == nullptr)
            m_pnoticeBadge = std::make_unique<StatusBadge>();
        m_pnoticeBadge->SetText(MenuString("Screenshot saved"));
    }
    if (m_pnoticeBadge != nullptr && now < m_usNoticeUntil) {
        m_pnoticeBadge->Render(width, height);
        return;
    }
    if (m_preplayDriver == nullptr || m_state != kGameStateRacing)
        return;
    static const char* const kaszSpeed[kReplaySpeedCount] = {"1/4", "1/2", "1", "2", "4"};
    if (m_preplayBadge == nullptr)
        m_preplayBadge = std::make_unique<StatusBadge>();
    m_preplayBadge->SetText(ReplayBadgeText(m_preplay != nullptr ? m_preplay->pilot : std::string(),
                                            kaszSpeed[m_iReplaySpeed], m_fReplayHeld));
    m_preplayBadge->Render(width, height);
}

void Game::KeepBackdropGateClear(int width, int height)
{
    // The spinning gate's bright colours make pale menu text over it
    // unreadable: a screen whose text would cover it shows none.
    bool fCovered = false;
    if (m_state == kGameStateMenu && Menu::GetCurrent() != nullptr) {
        Menu::LayOutCurrent(width, height);
        GateMarkerPlace place;
        m_puniverse->GetGateMarkerPlace(width, height, &place);
        const int r = int(place.radius + 0.5f);
        fCovered =
            place.fOnScreen && Menu::GetCurrent()->CoversViewRect(int(place.x) - r, int(place.y) - r, 2 * r, 2 * r);
    }
    m_puniverse->SetGateShown(!fCovered);
}

void Game::FrameDrawn(double now, double drawSeconds, double periodSeconds)
{
    if (m_puniverse != nullptr)
        m_puniverse->FrameDrawn(now, drawSeconds, periodSeconds);
}

void Game::ChangeThrottle(bool fUp)
{
    m_psndControls->Play();
    float v = m_puniverse->GetCamera()->GetTargetVPct();
    m_puniverse->PlayerWantsToGo(GameThrottleStep(v, fUp));
}

void Game::PauseRace()
{
    SwitchToState(kGameStatePaused);
    m_puniverse->Pause();
}

bool Game::HandleRacePadButton(PadButton button)
{
    switch (button) {
    case PadButton::kStart:
        PauseRace();
        return true;
    case PadButton::kBack:
        if (m_preplayDriver != nullptr)
            return false;
        RetryRace();
        return true;
    case PadButton::kShoulderRight:
    case PadButton::kTriggerRight:
        ChangeThrottle(true);
        return true;
    case PadButton::kShoulderLeft:
    case PadButton::kTriggerLeft:
        ChangeThrottle(false);
        return true;
    default:
        return false;
    }
}

void Game::HandleEvent(const GameEvent* pevent)
{
    // The stick is followed in every state, so one let go during a pause or
    // in the menus does not turn the ship when the race goes on.
    float xStick, yStick;
    const bool fStick = pevent->IsPadStick(xStick, yStick);
    if (fStick) {
        m_xStick = xStick;
        m_yStick = yStick;
    }
    PadButton button;
    switch (m_state) {
    case kGameStateRacing: {
        int dx, dy;
        bool fUp = false;
        if (pevent->IsMouseMove(dx, dy, m_xMouse, m_yMouse)) {
            // The position is stored; the next Tick turns it into the turn
            // demand (GameTurnDemand). The movement is not used.
            m_fStickSteers = false;
        } else if (fStick) {
            m_fStickSteers = true;
        } else if (pevent->IsFocusLost()) {
            // Another window took the keyboard, or the window went away.
            if (m_fPauseOnFocusLoss)
                PauseRace();
        } else if (pevent->IsPadButton(button)) {
            Menu::SetKeysLead(true); // Start opens the pause screen from the pad
            HandleRacePadButton(button);
        } else if (pevent->IsKeyCharacter(m_keyPause)) {
            Menu::SetKeysLead(true);
            PauseRace();
        } else if (IsRetryEvent(pevent)) {
            RetryRace();
        } else if (m_preplayDriver != nullptr) {
            // A replay flies by its recording alone; the viewer's keys.
            HandleReplayKey(pevent);
        } else if (m_pautopilotDriver != nullptr) {
            // The autopilot flies by its recording alone.
        } else if (m_fThrustKeysByPosition ? pevent->IsKeyAtUsPosition(m_keyThrustUp)
                                           : pevent->IsKeyCharacter(m_keyThrustUp)) {
            ChangeThrottle(true);
        } else if (m_fThrustKeysByPosition ? pevent->IsKeyAtUsPosition(m_keyThrustDown)
                                           : pevent->IsKeyCharacter(m_keyThrustDown)) {
            ChangeThrottle(false);
        } else if (pevent->IsScrollWheel(fUp)) {
            ChangeThrottle(fUp);
        }
        break;
    }
    case kGameStatePaused:
        // The pause key and Start resume. They do not reach the pause menu,
        // which would otherwise take a pause key such as Space or Return as
        // its own and run the lit item as well.
        if (pevent->IsKeyCharacter(m_keyPause) || (pevent->IsPadButton(button) && button == PadButton::kStart))
            SwitchToState(kGameStateRacing);
        else if (IsRetryEvent(pevent) ||
                 (m_preplayDriver == nullptr && pevent->IsPadButton(button) && button == PadButton::kBack))
            RetryRace();
        else
            Menu::HandleEventCurrent(pevent);
        break;
    case kGameStateMenu:
    case kGameStateRaceOver:
        Menu::HandleEventCurrent(pevent);
        break;
    }
}
