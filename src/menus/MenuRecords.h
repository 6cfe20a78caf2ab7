// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"
#include "race/FieldSettings.h"
#include "race/RecordStore.h"

#include <string>
#include <vector>

// Every field raced, at either density (and under the current settings
// where they are custom), the most recent first, a page at a time: its code
// with its density's letter (and date, for a Daily Field), best time, medal,
// races started and finished, when it was last raced and the player's rank
// on the board where it is known. Choosing one races it again at its
// density, practises it from a gate, or shows its fastest runs. Only the
// page shown is read from disk.
class MenuRecords : public Menu {
public:
    static constexpr int kRowsPerPage = 10;
    static constexpr int kiTitle = 0;
    static constexpr int kiFirstRow = 1;
    static constexpr int kiPreviousPage = kiFirstRow + kRowsPerPage;
    static constexpr int kiNextPage = kiPreviousPage + 1;
    // Practises the field of the row lit last (Left and Right choose the gate).
    static constexpr int kiPractise = kiNextPage + 1;
    // Opens the fastest runs of the row lit last (MenuRecordRuns).
    static constexpr int kiRuns = kiPractise + 1;
    static constexpr int kiBack = kiRuns + 1;

    // The player's records folder, or another (for tests and benchmarks);
    // it opens at the page and with the row of the field shown last.
    explicit MenuRecords(const std::string& folder = "", int iPage = 0, int iRow = 0);
    ~MenuRecords() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    bool KeyDown(unsigned short ch) override;
    void Reposition(int width, int height) override;
    void Render(int width, int height) override;

    int GetRecordCount() const { return int(m_alisting.size()); }
    int GetPage() const { return m_iPage; }
    int GetPageCount() const { return (GetRecordCount() + kRowsPerPage - 1) / kRowsPerPage; }
    // The field a row shows (0 for an empty row, which shows nothing).
    uint32_t GetRowSeed(int iRow) const;

private:
    void ShowPage(int iPage);
    // The practice and fastest runs items, for the row lit last.
    void ShowPractise();

    RecordStore m_store;
    struct Row {
        uint32_t seed;
        int64_t modifiedNs;
        FieldSettings settings;
    };
    std::vector<Row> m_alisting;
    std::string m_folder;
    bool m_afHasRuns[kRowsPerPage] = {}; // of the page shown
    int m_arank[kRowsPerPage] = {};      // the board's, as shown (0: none known)
    int m_iPage = 0;
    int m_iPractiseRow = 0; // of the page shown
    int m_iPracticeGate = 2;
};

// The line a record shows on the Records screen; boardRank is the player's
// rank on the field's board (0 while none is known).
std::string RecordLine(uint32_t seed, const FieldRecord& record, FieldDensity density = FieldDensity::kNormal,
                       int boardRank = 0);
// The field's code with its density's letter, and its Daily Field's date.
std::string RecordFieldText(uint32_t seed, const FieldRecord& record, FieldDensity density);
