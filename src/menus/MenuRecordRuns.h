// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"
#include "race/FieldSettings.h"
#include "race/RecordStore.h"

#include <cstdint>
#include <string>

// One field's fastest runs from the Records screen: the field with its par
// and the player's standing on its board, then up to ten runs, fastest
// first, each with its exact time, medal and date. Back returns to the
// Records page it came from.
class MenuRecordRuns : public Menu {
public:
    static constexpr int kiField = 0;
    static constexpr int kiPar = 1; // the par and the medal times
    static constexpr int kiBoard = 2;
    static constexpr int kiFirstRun = 3;
    static constexpr int kiBack = kiFirstRun + FieldRecord::kKeptRuns;

    // The field's record is read from folder ("" for the player's); iPage and
    // iRow are the Records screen's, to go back to.
    MenuRecordRuns(uint32_t seed, const FieldSettings& settings, const std::string& folder, int iPage, int iRow);
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    void Reposition(int width, int height) override;
    void Render(int width, int height) override;

    int GetRunCount() const { return m_cRuns; }

private:
    uint32_t m_seed;
    FieldSettings m_settings;
    std::string m_folder;
    int m_iPage;
    int m_iRow;
    int m_cRuns = 0;
    std::string m_boardLine;
};

// A run's line: its place, exact time, medal (against the par, when known)
// and date.
std::string RecordRunLine(int iPlace, const FieldRun& run, int64_t parMs);
