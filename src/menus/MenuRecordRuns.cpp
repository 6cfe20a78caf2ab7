// SPDX-License-Identifier: MIT
#include "menus/MenuRecordRuns.h"

#include "core/Game.h"
#include "menus/BoardLines.h"
#include "menus/MenuRecords.h"
#include "menus/MenuText.h"
#include "menus/ParText.h"
#include "race/FieldCode.h"
#include "race/Medals.h"

#include <memory>

// As the Records screen's rows, so the two read alike.
static const int knRunsFontSize = 15;

// Places count from 1. The medal and the date each bring their own leading spaces, so a run
// without one of them leaves no gap in its line.
std::string RecordRunLine(int iPlace, const FieldRun& run, int64_t parMs)
{
    std::string line = std::to_string(iPlace) + ".   " + MenuRaceTime(run.ms);
    const Medal medal = MedalForTime(run.ms, parMs);
    if (medal != Medal::kNone)
        line += "   " + MenuString(MedalName(medal));
    if (!run.date.empty())
        line += "   " + run.date;
    return line;
}

MenuRecordRuns::MenuRecordRuns(uint32_t seed, const FieldSettings& settings, const std::string& folder, int iPage,
                               int iRow)
    : Menu(0, 0, kiBack + 1, kszMenuFont, knRunsFontSize),
      m_seed(seed),
      m_settings(settings),
      m_folder(folder),
      m_iPage(iPage),
      m_iRow(iRow)
{
    SetTitle(N_("Fastest Runs"));
    const RecordStore store = folder.empty() ? RecordStore() : RecordStore(folder);
    FieldRecord record;
    const FieldDensity density = FieldDensityOf(settings);
    // The bare code stands if the record can't be loaded. A loaded record gives a text that also
    // names the day when the field is a Daily Field.
    std::string field = FieldCodeForDisplay(seed, density);
    if (store.Load(seed, settings, &record)) {
        field = RecordFieldText(seed, record, density);
        if (record.par.IsKnown() || record.par.fNone)
            SetItemText(kiPar, MenuItemText(ParMedalsLine(record.par).c_str()).c_str());
    }
    SetItemText(kiField, MenuItemText(field.c_str()).c_str());
    m_cRuns = int(record.runs.size());
    // Each place gets an item even when there are fewer runs, so Back stays at kiBack. With three
    // runs, items 3 to 5 are filled and the others up to Back are set empty.
    for (int i = 0; i < FieldRecord::kKeptRuns; ++i) {
        const std::string line = i < m_cRuns ? RecordRunLine(i + 1, record.runs[size_t(i)], record.par.ms) : "";
        SetItemText(kiFirstRun + i, MenuItemText(line.c_str()).c_str());
    }
    SetItemText(kiBack, MenuString("Back to Records").c_str());
}

bool MenuRecordRuns::DoesItemReactToMouse(int iItem) const { return iItem == kiBack; }

bool MenuRecordRuns::MouseUp(int iItem)
{
    if (iItem != kiBack)
        return false;
    // The folder, page and row given to the constructor go back unchanged, so the Records screen
    // opens where the player left it.
    Menu::SetCurrent(std::make_unique<MenuRecords>(m_folder, m_iPage, m_iRow));
    return true;
}

void MenuRecordRuns::Reposition(int width, int height)
{
    // At a width of 800 the first and last arguments are 80 and 720, a tenth in from either side.
    LayOutColumn(width / 10, height / 8, width, height, 0, height, width - width / 10);
}

void MenuRecordRuns::Render(int width, int height)
{
    // The player's standing on the field's board, asked once and shown when
    // it comes.
    if (Game::pGame != nullptr) {
        const std::string line = BoardFieldLine(Game::pGame->GetBoard(), m_seed, m_settings);
        // Render asks for the line each time it runs, but the item is set and the column laid out
        // again only when the line differs from the one last shown. m_boardLine starts empty, so
        // an empty line at first leaves the row as it is.
        if (line != m_boardLine) {
            m_boardLine = line;
            SetItemText(kiBoard, MenuItemText(line.c_str()).c_str());
            Reposition(width, height);
        }
    }
    Menu::Render(width, height);
}
