// SPDX-License-Identifier: MIT
#include "core/BoardCommands.h"

#include "online/BoardClient.h"
#include "online/BoardLink.h"
#include "online/BoardToken.h"
#include "race/Replay.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "sys/DurableFile.h"

namespace {

// Joins a board or sends it a replay, each as one pass from settings and address to a request, a
// printed line and an exit status. The two commands meet in the stored token: joining saves it
// under the board's Identity(), and sending loads it by the same key, so a join with that board
// has to come first.
bool ChosenAddress(const std::string& given, BoardAddress* paddress, FILE* out)
{
    std::string text = given;
    if (text.empty()) {
        char abuffer[512];
        GameSettings::GetStringParam(SettingKey::kBoardAddress, abuffer, sizeof abuffer);
        text = abuffer;
    }
    std::string why;
    // Still empty here means that neither the argument nor the stored setting gave an address.
    if (text.empty()) {
        std::fprintf(out, "no board address: give one with --board URL\n");
        return false;
    }
    if (!ParseBoardAddress(text, paddress, &why)) {
        std::fprintf(out, "'%s' is not a board address: %s\n", text.c_str(), why.c_str());
        return false;
    }
    return true;
}

// A separate status lets a script tell a failed connection, worth another try, from a board that
// said no.
int Unanswered(const BoardAnswer& answer, FILE* out)
{
    std::fprintf(out, "the board could not be reached (%s)\n", answer.error.c_str());
    return 3;
}

} // namespace

int RunJoinCommand(const std::string& address, const std::string& name, FILE* out)
{
    GameSettings::Initialize();
    BoardAddress board;
    if (!ChosenAddress(address, &board, out))
        return 2;
    BoardRequestItem item;
    item.call = BoardCall::kJoin;
    item.argument = name;
    const BoardAnswer answer = BoardClient::Perform(board, item);
    // This must come before IsSuccess(), or an unreachable board would be reported as a refusal.
    if (!answer.fAnswered)
        return Unanswered(answer, out);
    if (!answer.IsSuccess()) {
        std::fprintf(out, "%s\n", answer.error == "name_taken" ? "Name taken" : answer.RefusalWords().c_str());
        return 1;
    }
    // The token is saved before any setting changes. If that fails, the stored address, name and
    // Send Runs stay as they were, although the board has already accepted the name.
    if (!SaveBoardToken(board.Identity(), answer.token)) {
        std::fprintf(out, "joined as %s, but the token could not be kept\n", BoardWords(answer.name).c_str());
        return 1;
    }
    // The token belongs to this board: the address is kept with it.
    if (!address.empty())
        GameSettings::SetStringParam(SettingKey::kBoardAddress, address.c_str());
    // The name kept is the one the board answered with, not the one typed.
    GameSettings::SetStringParam(SettingKey::kPlayerName, answer.name.c_str());
    GameSettings::SetIntParam(SettingKey::kSendRuns, 1);
    std::fprintf(out, "Joined as %s\n", BoardWords(answer.name).c_str());
    return 0;
}

int RunSendCommand(const std::string& address, const std::string& path, FILE* out)
{
    GameSettings::Initialize();
    BoardAddress board;
    if (!ChosenAddress(address, &board, out))
        return 2;
    // The lookup follows the chosen board, so a token kept for another board's identity does not
    // count as joined here.
    const std::string token = LoadBoardToken(board.Identity());
    if (token.empty()) {
        std::fprintf(out, "not joined to a board: join first with --join NAME\n");
        return 2;
    }
    BoardRequestItem item;
    std::string why;
    if (ReadCappedFile(path, Replay::kMaxFileBytes, &item.body, &why, nullptr, FileLinks::kFollow) != kFileRead) {
        // The middle piece is ": " only when there is a reason, so an empty one leaves just
        // "cannot read" and the path.
        std::fprintf(out, "cannot read %s%s%s\n", path.c_str(), why.empty() ? "" : ": ", why.c_str());
        return 2;
    }
    Replay replay;
    // Parsing is only a local check that stops a wrong file before any request. The parsed replay
    // is not used further: the board gets the text as read.
    if (!ReplayFromText(item.body, &replay, &why)) {
        std::fprintf(out, "%s is not a replay: %s\n", path.c_str(), why.c_str());
        return 2;
    }
    item.call = BoardCall::kSendRun;
    item.token = token;
    const BoardAnswer answer = BoardClient::Perform(board, item);
    if (!answer.fAnswered)
        return Unanswered(answer, out);
    if (!answer.IsSuccess()) {
        std::fprintf(out, "the board refused it: %s\n", answer.RefusalWords().c_str());
        return 1;
    }
    std::fprintf(out, "%s on %s%s\n", OrdinalText(answer.rank).c_str(), BoardWords(answer.field).c_str(),
                 answer.fBest ? ", new best" : "");
    return 0;
}
