// SPDX-License-Identifier: MIT
// The game's side of the board: its settings read into the board link, and
// a finished race handed to the outbox.
#include "core/Game.h"

#include "core/GhostJob.h"
#include "core/RaceSession.h"
#include "menus/BoardLines.h"
#include "menus/ControlsCard.h"
#include "menus/Menu.h"
#include "menus/MenuText.h"
#include "online/BoardLink.h"
#include "online/BoardToken.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/RaceTime.h"
#include "race/ReplayArchive.h"
#include "race/Replay.h"
#include "race/RaceRules.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "sys/Localization.h"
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

namespace {

// How far a ghost's download and check have come, or why it failed.
std::string GhostJobText(const GhostJob& job, const std::string& name)
{
    switch (job.GetState()) {
    case GhostJob::State::kDownloading:
        return LocalizedString("downloading…");
    case GhostJob::State::kPreparing:
    case GhostJob::State::kChecking:
    case GhostJob::State::kReading:
        return LocalizedString("checking…");
    case GhostJob::State::kReady:
        return name + " " + MenuRaceTime(job.Flight().result.ms);
    case GhostJob::State::kFailed:
        break;
    }
    return job.Problem();
}

} // namespace

void Game::StartBoardGhost()
{
    m_fGhostGiven = false;
    m_fGhostChosen = false;
    m_fGhostNone = false;
    m_ghostWanted = 0;
    // A ghost that failed gets another try at the next race; one that
    // verified is kept for the races after on its field.
    if (m_pghostJob != nullptr &&
        (m_pghostJob->GetState() == GhostJob::State::kFailed || m_pghostJob->Board() != m_pboard->BoardIdentity()))
        m_pghostJob.reset();
    if (m_psession == nullptr || m_prival != nullptr ||
        FieldDensityOf(m_psession->GetSettings()) == FieldDensity::kCustom)
        return;
    const int choice = GameSettings::GetIntParam(SettingKey::kGhost);
    if (choice == kGhostWorld || choice == kGhostNext)
        m_ghostWanted = choice;
}

void Game::TickBoardGhost()
{
    if (m_ghostWanted == 0 || m_psession == nullptr || m_fGhostGiven || !m_pboard->IsOnline())
        return;
    // Chosen once per race, from the board as it stands then: the run does
    // not change under the player.
    if (!m_fGhostChosen) {
        const std::string code = FieldCodeForDisplay(m_psession->GetSeed(), FieldDensityOf(m_psession->GetSettings()));
        m_pboard->WantStanding(code, false);
        const BoardStanding standing = m_pboard->Standing(code, false);
        if (!standing.fKnown)
            return;
        const BoardRow* prow = BoardLink::GhostRow(standing, m_ghostWanted == kGhostNext);
        m_fGhostNone = prow == nullptr;
        if (prow == nullptr)
            return;
        m_fGhostChosen = true;
        // The same run's ghost, verified for an earlier race, serves again.
        if (m_pghostJob == nullptr || m_pghostJob->Run() != prow->run || m_pghostJob->Seed() != m_psession->GetSeed() ||
            m_pghostJob->Settings() != m_psession->GetSettings()) {
            m_pghostJob =
                std::make_unique<GhostJob>(m_strParProgram, ReplayArchive().Folder(), m_pboard->BoardIdentity(),
                                           m_psession->GetSeed(), m_psession->GetSettings(), prow->run);
        }
        m_strGhostName = prow->name;
    }
    m_pghostJob->Tick(*m_pboard);
    if (m_pghostJob->GetState() == GhostJob::State::kReady) {
        m_psession->RaceGhost(m_pghostJob->Flight(), m_strGhostName);
        m_fGhostGiven = true;
    }
}

std::string Game::BoardGhostLine() const
{
    if (m_ghostWanted == 0 || m_psession == nullptr)
        return std::string();
    // TRANSLATORS: %s says how far the ghost has come: "downloading…", "none yet", or its player and time.
    const char* format =
        m_ghostWanted == kGhostNext ? LocalizedString("Next ghost: %s") : LocalizedString("World ghost: %s");
    if (!m_pboard->IsOnline())
        return Formatted(format, LocalizedString("offline"));
    if (m_fGhostNone) {
        const std::string code = FieldCodeForDisplay(m_psession->GetSeed(), FieldDensityOf(m_psession->GetSettings()));
        const bool fLeading = m_ghostWanted == kGhostNext && m_pboard->Standing(code, false).rank == 1;
        return Formatted(format, fLeading ? LocalizedString("you lead") : LocalizedString("none yet"));
    }
    if (!m_fGhostChosen || m_pghostJob == nullptr)
        return Formatted(format, LocalizedString("asking the board…"));
    return Formatted(format, GhostJobText(*m_pghostJob, m_strGhostName));
}

void Game::RaceDailyRow(const BoardRow& row)
{
    int year, month, day;
    UtcDate(&year, &month, &day);
    m_strDailyRowName = row.name;
    m_pdailyRowJob =
        std::make_unique<GhostJob>(m_strParProgram, ReplayArchive().Folder(), m_pboard->BoardIdentity(),
                                   DailySeed(year, month, day), StandardFieldSettings(FieldDensity::kNormal), row.run);
}

void Game::CancelDailyRow() { m_pdailyRowJob.reset(); }

std::string Game::DailyRowStatus() const
{
    if (m_pdailyRowJob == nullptr)
        return std::string();
    // TRANSLATORS: %s is the player whose run is raced, then how far its ghost has come.
    return Formatted(LocalizedString("Ghost of %s: %s"), m_strDailyRowName,
                     GhostJobText(*m_pdailyRowJob, m_strDailyRowName));
}

void Game::TickBoard()
{
    m_pboard->Tick();
    TickBoardGhost();
    if (m_pdailyRowJob != nullptr) {
        m_pdailyRowJob->Tick(*m_pboard);
        if (m_pdailyRowJob->GetState() == GhostJob::State::kReady) {
            auto pflight = std::make_unique<ReplayFlight>(m_pdailyRowJob->Flight());
            m_pdailyRowJob.reset();
            Menu::ClearCurrent();
            RaceAgainst(std::move(pflight), m_strDailyRowName);
        }
    }
    // The card, while it shows, gets the standing the board has just sent.
    if (m_pstartCard != nullptr && StartCardBoardLine() + "\n" + BoardGhostLine() != m_strStartCardBoardLine) {
        const double shownFor = m_puniverse->GetTimeElapsed();
        StartParCard();
        if (shownFor >= kStartCardSeconds)
            m_pstartCard.reset();
    }
}
