// SPDX-License-Identifier: MIT
#include "menus/BoardLines.h"

#include "online/BoardLink.h"
#include "race/FieldCode.h"

// Both lines take the same path: empty when offline, otherwise WantStanding and then the text of
// what Standing returns. The two calls must name the same code and flag to concern one board.
std::string BoardFieldLine(BoardLink& board, uint32_t seed, const FieldSettings& settings)
{
    const FieldDensity density = FieldDensityOf(settings);
    if (!board.IsOnline() || density == FieldDensity::kCustom)
        return std::string();
    const std::string code = FieldCodeForDisplay(seed, density);
    board.WantStanding(code, false);
    return BoardLink::StandingText(board.Standing(code, false));
}

std::string BoardDailyLine(BoardLink& board)
{
    if (!board.IsOnline())
        return std::string();
    board.WantStanding("today", true);
    return BoardLink::StandingText(board.Standing("today", true));
}
