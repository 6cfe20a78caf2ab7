// SPDX-License-Identifier: MIT
// The game's side of the board: its settings read into the board link, and
// a finished race handed to the outbox.
#include "core/Game.h"

#include "core/RaceSession.h"
#include "menus/BoardLines.h"
#include "menus/ControlsCard.h"
#include "online/BoardLink.h"
#include "online/BoardToken.h"
#include "race/FieldSettings.h"
#include "race/Replay.h"
#include "race/RaceRules.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Universe.h"

std::string Game::m_strBoardAddressForRun;
bool Game::m_fBoardAddressForRun = false;

void Game::SetBoardAddressForRun(const std::string& address)
{
    m_strBoardAddressForRun = address;
    m_fBoardAddressForRun = true;
}

void Game::ConfigureBoard()
{
    BoardConfig config;
    char abuffer[512];
    if (m_fBoardAddressForRun) {
        config.address = m_strBoardAddressForRun;
    } else {
        GameSettings::GetStringParam(SettingKey::kBoardAddress, abuffer, sizeof abuffer);
        config.address = abuffer;
    }
    GameSettings::GetStringParam(SettingKey::kPlayerName, abuffer, sizeof abuffer);
    config.playerName = abuffer;
    config.fSendRuns = GameSettings::GetIntParam(SettingKey::kSendRuns) != 0;
    // The address first: the token is read only for the board it was given by.
    m_pboard->Configure(config);
    const std::string board = m_pboard->BoardIdentity();
    if (!board.empty()) {
        config.token = LoadBoardToken(board);
        m_pboard->Configure(config);
    }
}

void Game::BoardRaceFinished()
{
    // A custom field's settings are someone's own tuning: no board lists it.
    if (m_psession == nullptr || !m_puniverse->IsRaceFinished() ||
        FieldDensityOf(m_psession->GetSettings()) == FieldDensity::kCustom || m_psession->GetSavedReplayPath().empty())
        return;
    m_pboard->RaceFinished(ReplayToText(m_psession->GetRecording()));
}

std::string Game::StartCardBoardLine()
{
    if (m_psession == nullptr || m_preplayDriver != nullptr)
        return std::string();
    return BoardFieldLine(*m_pboard, m_psession->GetSeed(), m_psession->GetSettings());
}

void Game::TickBoard()
{
    m_pboard->Tick();
    // The card, while it shows, gets the standing the board has just sent.
    if (m_pstartCard != nullptr && StartCardBoardLine() != m_strStartCardBoardLine) {
        const double shownFor = m_puniverse->GetTimeElapsed();
        StartParCard();
        if (shownFor >= kStartCardSeconds)
            m_pstartCard.reset();
    }
}
