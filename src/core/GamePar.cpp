// SPDX-License-Identifier: MIT
// The game's side of par and medals: the par pilot run in a copy of the
// game for a field without a par, the start card, and the retry key.
#include "core/Game.h"

#include "core/GameEvent.h"
#include "core/ParJob.h"
#include "core/RaceSession.h"
#include "pilot/ReplayDriver.h"
#include "menus/ControlsCard.h"
#include "menus/Menu.h"
#include "menus/MenuText.h"
#include "menus/ParText.h"
#include "world/Universe.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

std::string Game::m_strParProgram;

void Game::SetParProgram(const std::string& program) { m_strParProgram = program; }

bool Game::IsParBeingFlown() const { return m_pparJob != nullptr && m_pparJob->IsRunning(); }

void Game::StartParCard()
{
    m_pstartCard.reset();
    if (m_psession == nullptr)
        return;
    // Near the top, above the controls card, so the two never cover each
    // other and the view's centre, where the first gate stands, stays clear.
    // A board's ghost has a line of its own (BoardGhostLine) with its player's name.
    std::vector<std::string> lines =
        m_prival != nullptr ? StartCardLines(m_seedRace, m_psession->GetPar(), m_psession->RivalMs(), m_strRivalName)
                            : StartCardLines(m_seedRace, m_psession->GetPar());
    const std::string boardLine = StartCardBoardLine();
    const std::string ghostLine = BoardGhostLine();
    m_strStartCardBoardLine = boardLine + "\n" + ghostLine;
    if (!boardLine.empty())
        lines.push_back(boardLine);
    if (!ghostLine.empty())
        lines.push_back(ghostLine);
    m_pstartCard = std::make_unique<ControlsCard>(lines, 0, 0.08f);
    m_fStartCardHasPar = m_psession->GetPar().IsKnown();
}

void Game::TickPar()
{
    FieldPar par;
    if (m_pparJob != nullptr && m_pparJob->Poll(&par) && m_psession != nullptr &&
        m_pparJob->GetSeed() == m_psession->GetSeed()) {
        m_psession->ParFound(par);
        // The card, while it shows, gets the par the pilot has just found.
        if (m_pstartCard != nullptr && !m_fStartCardHasPar && m_psession->GetPar().IsKnown()) {
            const double shownFor = m_puniverse->GetTimeElapsed();
            StartParCard();
            if (shownFor >= kStartCardSeconds)
                m_pstartCard.reset();
        }
    }
    // One pilot at a time; a field raced meanwhile gets its turn after.
    if (m_psession != nullptr && m_psession->WantsPar() && !m_strParProgram.empty() && !IsParBeingFlown()) {
        if (m_pparJob == nullptr)
            m_pparJob = std::make_unique<ParJob>();
        m_psession->SetParAsked();
        m_pparJob->Start(m_strParProgram, m_psession->GetSeed(), m_psession->GetSettings(), m_psession->ParFieldCode());
    }
    if (m_pstartCard != nullptr && m_puniverse->GetTimeElapsed() >= kStartCardSeconds)
        m_pstartCard.reset();
}

int Game::RenderPar(int width, int height)
{
    int yBelow = 0;
    if (m_pstartCard != nullptr && m_state == kGameStateRacing)
        yBelow = m_pstartCard->Render(width, height);
    if (m_ppracticeCard != nullptr && m_state == kGameStateRacing)
        yBelow = m_ppracticeCard->Render(width, height, yBelow);
    // Large, below the view's centre, where neither card nor the first gate stands.
    if (m_pcountCard != nullptr && m_state == kGameStateRacing)
        m_pcountCard->Render(width, height);
    return yBelow;
}

double Game::m_startCountSeconds = Game::kStartCountSeconds;

namespace {
// Four times the cards' own.
const int kCountFontSize = 80;
} // namespace

int Game::GetPracticeGateOffered() const
{
    const int iGate = m_iPracticeGate > 0 ? m_iPracticeGate : m_puniverse->CountGatesTouched() + 1;
    return std::clamp(iGate, 2, kRaceGateCount);
}

void Game::SetStartCountSeconds(double seconds) { m_startCountSeconds = seconds > 0.0 ? seconds : 0.0; }

bool Game::TickStartCount(uint64_t dtUs)
{
    if (m_usStartCount == 0)
        return false;
    // Held while the pause screen shows.
    if (m_state == kGameStateRacing)
        m_usStartCount -= std::min(m_usStartCount, dtUs);
    const int shown = m_usStartCount == 0 ? 0 : int((m_usStartCount + 999999) / 1000000);
    if (shown != m_startCountShown) {
        m_startCountShown = shown;
        m_pcountCard.reset();
        if (shown > 0)
            m_pcountCard = std::make_unique<ControlsCard>(std::vector<std::string>{std::to_string(shown)}, 1, 0.56f,
                                                          kCountFontSize);
    }
    // The tick that ends the count still leaves the world alone: the race's
    // first step is the next frame's whole step.
    return true;
}

bool Game::IsRetryEvent(const GameEvent* pevent) const
{
    return m_preplayDriver == nullptr && m_keyRetry != 0 && pevent->IsKeyCharacter(m_keyRetry);
}

void Game::RetryRace()
{
    if (m_preplayDriver != nullptr || (m_state != kGameStateRacing && m_state != kGameStatePaused))
        return;
    // A practice run starts again from its gate.
    if (m_iPracticeGate > 0)
        PractiseField(m_seedRace, m_settingsRace, m_iPracticeGate);
    else
        RaceField(m_seedRace);
    Menu::ClearCurrent();
}

void Game::StartPracticeCard()
{
    m_ppracticeCard.reset();
    if (m_iPracticeGate == 0)
        return;
    char sz[160];
    // TRANSLATORS: %d is the gate (2 to 8) the practice run starts before.
    std::snprintf(sz, sizeof sz, MenuString("Practice from gate %d: not recorded as a time").c_str(), m_iPracticeGate);
    m_ppracticeCard = std::make_unique<ControlsCard>(std::vector<std::string>{sz}, 1, 0.02f);
}

void Game::SetAutopilot(std::unique_ptr<Replay> preplay, double speed)
{
    m_pautopilotDriver.reset();
    m_pautopilot = std::move(preplay);
    m_autopilotSpeed = speed > 0.0 ? speed : 1.0;
}

void Game::StartAutopilot()
{
    m_pautopilotDriver.reset();
    if (m_pautopilot == nullptr || m_psession == nullptr || m_pautopilot->seed != m_seedRace)
        return;
    m_pautopilotDriver = std::make_unique<ReplayDriver>(m_pautopilot.get(), m_puniverse.get());
    m_usAutopilotClock = 0;
}

bool Game::TickAutopilot(uint64_t dtUs)
{
    if (m_pautopilotDriver == nullptr || m_psession == nullptr)
        return false;
    if (m_state != kGameStateRacing) {
        const bool fRecording = m_state == kGameStatePaused;
        if (fRecording)
            m_psession->BeforeTick(dtUs, 0.0f, 0.0f);
        m_puniverse->Tick(m_dtLast); // frozen behind the menus, as in a race
        NoticeRaceFinished();
        return true;
    }
    m_usAutopilotClock += uint64_t(double(dtUs) * m_autopilotSpeed);
    RaceSession* psession = m_psession.get();
    auto record = [](void* pcontext, const ReplayTick& tick) {
        static_cast<RaceSession*>(pcontext)->BeforeTick(tick.dtUs, tick.turnX, tick.turnY);
    };
    // The finishing tick switches the state; nothing is flown after it.
    while (m_state == kGameStateRacing && m_pautopilotDriver != nullptr && !m_pautopilotDriver->IsDone() &&
           m_pautopilotDriver->ElapsedUs() + m_pautopilotDriver->NextStepUs() <= m_usAutopilotClock) {
        m_pautopilotDriver->Step(record, psession);
        NoticeRaceFinished();
        if (m_state == kGameStateRacing)
            psession->AfterTick();
    }
    return true;
}
