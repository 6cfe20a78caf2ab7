// SPDX-License-Identifier: MIT
#include "menus/MenuRecords.h"

#include "core/Game.h"
#include "menus/MenuCommon.h"
#include "menus/MenuMain.h"
#include "menus/MenuRecordRuns.h"
#include "menus/MenuText.h"
#include "online/BoardLink.h"
#include "sys/KeyCodes.h"
#include "race/FieldCode.h"
#include "race/Medals.h"

#include <algorithm>
#include <cstdio>

namespace {

// A Daily Field is the one whose seed is that of the day it was raced.
bool IsDailyOf(uint32_t seed, const std::string& date)
{
    int year = 0, month = 0, day = 0;
    // All three numbers must be read, so an empty or malformed date counts as no Daily Field.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3)
        return false;
    return DailySeed(year, month, day) == seed;
}

} // namespace

std::string RecordFieldText(uint32_t seed, const FieldRecord& record, FieldDensity density)
{
    std::string line = FieldCodeForDisplay(seed, density);
    if (IsDailyOf(seed, record.lastRaced))
        line += " (" + Formatted(MenuString("Daily %s"), record.lastRaced) + ")";
    else if (IsDailyOf(seed, record.date))
        line += " (" + Formatted(MenuString("Daily %s"), record.date) + ")";
    return line;
}

std::string RecordLine(uint32_t seed, const FieldRecord& record, FieldDensity density, int boardRank)
{
    std::string line = RecordFieldText(seed, record, density) + "   ";
    if (record.HasBest()) {
        line += MenuRaceTime(record.bestMs);
        const Medal medal = MedalForTime(record.bestMs, record.par.ms);
        if (medal != Medal::kNone)
            line += " " + MenuString(MedalName(medal));
        if (boardRank > 0) {
            char rank[kcchMenuItemMax + 1];
            std::snprintf(rank, sizeof rank, MenuString("rank %d").c_str(), boardRank);
            line += std::string(" · ") + rank;
        }
    } else {
        line += MenuString("not finished");
    }
    char raced[kcchMenuItemMax + 1], finished[kcchMenuItemMax + 1];
    // TRANSLATORS: the races started on a field.
    std::snprintf(raced, sizeof raced, MenuPlural("%d raced", "%d raced", record.attempts).c_str(), record.attempts);
    // TRANSLATORS: the races finished on a field (of those started).
    std::snprintf(finished, sizeof finished, MenuPlural("%d finished", "%d finished", record.finishes).c_str(),
                  record.finishes);
    // TRANSLATORS: the races started, then those finished, on a field.
    line += "   " + Formatted(MenuString("%s, %s"), raced, finished) + "   " + record.lastRaced;
    return line;
}

// A little smaller than other screens' items, so that a row fits the
// narrowest window.
static const int knRecordsFontSize = 15;

// The rank the board last gave for the field; 0 while none is known. With
// fAsk, the board is asked again when what is known is old: only for the
// row lit, as a page of rows would ask for a page of boards at once.
static int KnownBoardRank(uint32_t seed, const FieldSettings& settings, bool fAsk = false)
{
    const FieldDensity density = FieldDensityOf(settings);
    if (Game::pGame == nullptr || density == FieldDensity::kCustom || !Game::pGame->GetBoard().IsOnline())
        return 0;
    BoardLink& board = Game::pGame->GetBoard();
    const std::string code = FieldCodeForDisplay(seed, density);
    if (fAsk)
        board.WantStanding(code, false);
    const BoardStanding standing = board.Standing(code, false);
    return standing.fKnown ? standing.rank : 0;
}

MenuRecords::MenuRecords(const std::string& folder, int iPage, int iRow)
    : Menu(0, 0, kiBack + 1, kszMenuFont, knRecordsFontSize),
      m_store(folder.empty() ? RecordStore() : RecordStore(folder)),
      m_folder(folder)
{
    SetTitle(N_("Records"));
    // A record kept at the other density than the one set now is still the
    // player's, and races at its own.
    std::vector<FieldSettings> asettings = {StandardFieldSettings(FieldDensity::kNormal),
                                            StandardFieldSettings(FieldDensity::kHalf)};
    const FieldSettings current = FieldSettingsFromStore();
    if (!(current == asettings[0]) && !(current == asettings[1]))
        asettings.push_back(current);
    for (const FieldSettings& settings : asettings)
        for (const RecordStore::Listing& listing : m_store.ListNewestFirst(settings))
            m_alisting.push_back({listing.seed, listing.modifiedNs, settings});
    std::stable_sort(m_alisting.begin(), m_alisting.end(), [](const Row& a, const Row& b) {
        return a.modifiedNs != b.modifiedNs ? a.modifiedNs > b.modifiedNs : a.seed < b.seed;
    });
    SetItemText(kiBack, MenuString("Back to Main Menu").c_str());
    ShowPage(std::clamp(iPage, 0, std::max(0, GetPageCount() - 1)));
    if (GetRowSeed(iRow) != 0) {
        m_iPractiseRow = iRow;
        ShowPractise();
    }
}

MenuRecords::~MenuRecords() = default;

uint32_t MenuRecords::GetRowSeed(int iRow) const
{
    const size_t i = size_t(m_iPage) * kRowsPerPage + size_t(iRow);
    // Row 3 of page 2 is entry 2 * 10 + 3 = 23. A negative row would wrap to a huge index above,
    // but is turned away before the index is used.
    return iRow >= 0 && iRow < kRowsPerPage && i < m_alisting.size() ? m_alisting[i].seed : 0;
}

void MenuRecords::ShowPage(int iPage)
{
    for (int iRow = 0; iRow < kRowsPerPage; ++iRow) {
        const size_t i = size_t(iPage) * kRowsPerPage + size_t(iRow);
        std::string line;
        m_afHasRuns[iRow] = false;
        m_arank[iRow] = 0;
        if (i < m_alisting.size()) {
            const Row& row = m_alisting[i];
            const FieldDensity density = FieldDensityOf(row.settings);
            FieldRecord record;
            const bool fLoaded = m_store.Load(row.seed, row.settings, &record);
            // Earlier releases kept a par flown from the shell as a record of
            // its own: it moves out of the list when its page first shows.
            if (fLoaded && !record.WasRaced() && m_store.SetAsideUnraced(row.seed, row.settings)) {
                m_alisting.erase(m_alisting.begin() + std::ptrdiff_t(i));
                --iRow;
                continue;
            }
            m_arank[iRow] = KnownBoardRank(row.seed, row.settings);
            line =
                fLoaded ? RecordLine(row.seed, record, density, m_arank[iRow]) : FieldCodeForDisplay(row.seed, density);
            m_afHasRuns[iRow] = fLoaded && !record.runs.empty();
        }
        SetItemText(kiFirstRow + iRow, MenuItemText(line.c_str()).c_str());
    }
    if (iPage > 0 && iPage >= GetPageCount()) {
        ShowPage(GetPageCount() - 1);
        return;
    }
    m_iPage = iPage;
    char title[kcchMenuItemMax + 1];
    if (m_alisting.empty())
        std::snprintf(title, sizeof title, "%s", MenuString("No field raced yet").c_str());
    else
        // TRANSLATORS: the page shown and the number of pages of the Records screen.
        std::snprintf(title, sizeof title, MenuString("Records, page %d of %d").c_str(), iPage + 1, GetPageCount());
    SetItemText(kiTitle, title);
    SetItemText(kiPreviousPage, iPage > 0 ? MenuString("Previous Page").c_str() : "");
    SetItemText(kiNextPage, iPage + 1 < GetPageCount() ? MenuString("Next Page").c_str() : "");
    m_iPractiseRow = 0;
    ShowPractise();
}

void MenuRecords::ShowPractise()
{
    const uint32_t seed = GetRowSeed(m_iPractiseRow);
    const FieldDensity density =
        seed == 0 ? FieldDensity::kNormal
                  : FieldDensityOf(m_alisting[size_t(m_iPage) * kRowsPerPage + size_t(m_iPractiseRow)].settings);
    const std::string code = FieldCodeForDisplay(seed, density);
    const std::string text = seed == 0 ? "" : PractiseFromGateText(m_iPracticeGate) + "   " + code;
    SetItemText(kiPractise, text.c_str());
    // TRANSLATORS: %s is a field's code; opens the list of its fastest runs.
    const std::string runs =
        seed != 0 && m_afHasRuns[m_iPractiseRow] ? Formatted(MenuString("Fastest Runs of %s"), code) : std::string();
    SetItemText(kiRuns, MenuItemText(runs.c_str()).c_str());
}

void MenuRecords::Render(int width, int height)
{
    // The row lit last is the one practised.
    const int iHover = GetHoverIndex() - kiFirstRow;
    if (iHover >= 0 && iHover < kRowsPerPage && iHover != m_iPractiseRow && GetRowSeed(iHover) != 0) {
        m_iPractiseRow = iHover;
        ShowPractise();
    }
    // The lit row's rank, once the board has answered.
    if (GetRowSeed(m_iPractiseRow) != 0) {
        const Row& row = m_alisting[size_t(m_iPage) * kRowsPerPage + size_t(m_iPractiseRow)];
        const int rank = KnownBoardRank(row.seed, row.settings, true);
        FieldRecord record;
        if (rank != m_arank[m_iPractiseRow]) {
            m_arank[m_iPractiseRow] = rank;
            if (m_store.Load(row.seed, row.settings, &record)) {
                const std::string line = RecordLine(row.seed, record, FieldDensityOf(row.settings), rank);
                SetItemText(kiFirstRow + m_iPractiseRow, MenuItemText(line.c_str()).c_str());
                Reposition(width, height);
            }
        }
    }
    Menu::Render(width, height);
}

bool MenuRecords::DoesItemReactToMouse(int iItem) const
{
    if (iItem >= kiFirstRow && iItem < kiFirstRow + kRowsPerPage)
        return size_t(m_iPage) * kRowsPerPage + size_t(iItem - kiFirstRow) < m_alisting.size();
    if (iItem == kiPreviousPage)
        return m_iPage > 0;
    if (iItem == kiNextPage)
        return m_iPage + 1 < GetPageCount();
    if (iItem == kiPractise)
        return GetRowSeed(m_iPractiseRow) != 0;
    if (iItem == kiRuns)
        return GetRowSeed(m_iPractiseRow) != 0 && m_afHasRuns[m_iPractiseRow];
    return iItem == kiBack;
}

bool MenuRecords::MouseUp(int iItem)
{
    if (!DoesItemReactToMouse(iItem))
        return false;
    if (iItem == kiBack) {
        Menu::SetCurrent(std::make_unique<MenuMain>());
    } else if (iItem == kiPreviousPage) {
        ShowPage(m_iPage - 1);
    } else if (iItem == kiNextPage) {
        ShowPage(m_iPage + 1);
    } else if (iItem == kiPractise) {
        const Row& row = m_alisting[size_t(m_iPage) * kRowsPerPage + size_t(m_iPractiseRow)];
        Game::pGame->PractiseField(row.seed, row.settings, m_iPracticeGate);
        Menu::ClearCurrent();
    } else if (iItem == kiRuns) {
        const Row& row = m_alisting[size_t(m_iPage) * kRowsPerPage + size_t(m_iPractiseRow)];
        Menu::SetCurrent(std::make_unique<MenuRecordRuns>(row.seed, row.settings, m_folder, m_iPage, m_iPractiseRow));
    } else {
        const Row& row = m_alisting[size_t(m_iPage) * kRowsPerPage + size_t(iItem - kiFirstRow)];
        RaceFieldAndClearMenu(row.seed, row.settings);
    }
    return true;
}

bool MenuRecords::KeyDown(unsigned short ch)
{
    // Page Up and Page Down turn the pages, as in any long list.
    if (ch == KeyCode::kPageDown && m_iPage + 1 < GetPageCount()) {
        ShowPage(m_iPage + 1);
        return true;
    }
    if (ch == KeyCode::kPageUp && m_iPage > 0) {
        ShowPage(m_iPage - 1);
        return true;
    }
    if (GetHoverIndex() == kiPractise && (ch == KeyCode::kLeftArrow || ch == KeyCode::kRightArrow)) {
        m_iPracticeGate = PracticeGateWithin(m_iPracticeGate + (ch == KeyCode::kRightArrow ? 1 : -1));
        ShowPractise();
        return true;
    }
    return Menu::KeyDown(ch);
}

// Starts at width / 10, not the middle as the main menu does, to give the long rows more room.
void MenuRecords::Reposition(int width, int height) { LayOutColumn(width / 10, height / 8, width, height, 0, height); }
