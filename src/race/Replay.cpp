// SPDX-License-Identifier: MIT
#include "race/Replay.h"

#include "race/FieldCode.h"
#include "sys/DurableFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#ifndef VORTLANE_VERSION
#define VORTLANE_VERSION "unknown"
#endif

namespace {

const char kMagic[] = "vortlane-replay";
constexpr int kVersion = 1;

std::string FloatText(float value)
{
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// The words of one line, at most a few.
struct Words {
    std::string_view aword[8];
    int count = 0;
};

Words Split(std::string_view line)
{
    Words words;
    size_t i = 0;
    while (i < line.size() && words.count < 8) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            words.aword[words.count++] = line.substr(start, i - start);
    }
    if (i < line.size())
        words.count = 9; // too many: no line of ours has that many
    return words;
}

bool ParseFloat(std::string_view word, float* pvalue)
{
    float value = 0.0f;
    auto parsed = std::from_chars(word.data(), word.data() + word.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != word.data() + word.size() || !std::isfinite(value))
        return false;
    *pvalue = value;
    return true;
}

template <typename T> bool ParseUnsigned(std::string_view word, T* pvalue)
{
    T value = 0;
    auto parsed = std::from_chars(word.data(), word.data() + word.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != word.data() + word.size())
        return false;
    *pvalue = value;
    return true;
}

bool ParseInt64(std::string_view word, int64_t* pvalue)
{
    int64_t value = 0;
    auto parsed = std::from_chars(word.data(), word.data() + word.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != word.data() + word.size())
        return false;
    *pvalue = value;
    return true;
}

// Turn demands beyond this are no pointer on any screen.
constexpr float kMaxTurn = 1.0e4f;

} // namespace

void Replay::AddTick(const ReplayTick& tick)
{
    ++cTicks;
    if (!runs.empty()) {
        ReplayRun& last = runs.back();
        if (last.tick.dtUs == tick.dtUs && last.tick.SameInputs(tick) && last.count < UINT32_MAX) {
            ++last.count;
            return;
        }
    }
    runs.push_back(ReplayRun{tick, 1});
}

const char* RaceBuildVersion() { return VORTLANE_VERSION; }

void ReplayRecorder::Begin(uint32_t seed, const FieldSettings& settings, bool fMouseInvert)
{
    m_replay = Replay();
    m_replay.build = RaceBuildVersion();
    m_replay.seed = seed;
    m_replay.settings = settings;
    m_replay.fMouseInvert = fMouseInvert;
    m_replay.runs.reserve(4096);
    m_usTotal = 0;
    m_fOverflow = false;
}

std::string ReplayToText(const Replay& replay)
{
    std::string text;
    text.reserve(64 + replay.runs.size() * 16);
    text += std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    text += "build " + replay.build + "\n";
    text += "rules " + std::to_string(replay.rules) + "\n";
    text += "field " + FieldCodeFromSeed(replay.seed) + "\n";
    for (int i = 0; i < FieldSettings::kCount; ++i)
        text += std::string("set ") + FieldSettings::kaszKeys[i] + " " + FloatText(replay.settings.Values()[i]) + "\n";
    text += std::string("invert ") + (replay.fMouseInvert ? "1" : "0") + "\n";
    const ReplayResult& result = replay.result;
    text += "result " + std::to_string(result.ms) + " " + std::to_string(result.gates) + " " + FloatText(result.x) +
            " " + FloatText(result.y) + " " + FloatText(result.z) + "\n";
    text += "ticks " + std::to_string(replay.cTicks) + "\n";
    // Each line changes one input or runs ticks with the inputs in force.
    ReplayTick current;
    for (const ReplayRun& run : replay.runs) {
        const ReplayTick& tick = run.tick;
        if (tick.turnX != current.turnX || tick.turnY != current.turnY)
            text += "t " + FloatText(tick.turnX) + " " + FloatText(tick.turnY) + "\n";
        if (tick.throttle != current.throttle)
            text += "g " + FloatText(tick.throttle) + "\n";
        if (tick.fPaused != current.fPaused)
            text += tick.fPaused ? "p 1\n" : "p 0\n";
        current = tick;
        text += std::to_string(tick.dtUs);
        if (run.count > 1)
            text += "*" + std::to_string(run.count);
        text += "\n";
    }
    text += "end\n";
    return text;
}

bool ReplayFromText(const std::string& text, Replay* preplay, std::string* preason)
{
    Replay replay;
    replay.rules = kRaceRulesUnnamed;
    auto fail = [preason](const std::string& reason) {
        *preason = reason;
        return false;
    };
    size_t pos = 0;
    int iLine = 0;
    bool fEnd = false;
    bool fGotBuild = false, fGotField = false, fGotTicks = false, fGotResult = false;
    int cSettings = 0;
    uint64_t cDeclared = 0;
    uint64_t usRace = 0;
    ReplayTick current;
    while (pos < text.size() && !fEnd) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            return fail("cut short (no end line)");
        // A file passed through another system may end its lines with CR LF.
        const size_t lineEnd = eol > pos && text[eol - 1] == '\r' ? eol - 1 : eol;
        const std::string_view line(text.data() + pos, lineEnd - pos);
        pos = eol + 1;
        ++iLine;
        const Words words = Split(line);
        const std::string where = " (line " + std::to_string(iLine) + ")";
        if (words.count == 0 || words.count > 8)
            return fail("not a recording line" + where);
        const std::string_view key = words.aword[0];
        if (iLine == 1) {
            int version = 0;
            if (key != kMagic || words.count != 2)
                return fail("not a recording");
            if (!ParseUnsigned(words.aword[1], &version) || version != kVersion)
                return fail("a recording of another format version");
            continue;
        }
        if (key == "build" && words.count == 2) {
            // Information only, so kept to what writes back as read: stray
            // carriage returns would lose one to the line end each round.
            replay.build.clear();
            for (char c : words.aword[1].substr(0, 64))
                if (c != '\r')
                    replay.build += c;
            if (replay.build.empty())
                replay.build = "unknown";
            fGotBuild = true;
        } else if (key == "rules" && words.count == 2) {
            if (!ParseUnsigned(words.aword[1], &replay.rules) || replay.rules < 1)
                return fail("a rules version that is not a number" + where);
        } else if (key == "field" && words.count == 2) {
            if (!SeedFromFieldCode(std::string(words.aword[1]), &replay.seed))
                return fail("not a field code" + where);
            fGotField = true;
        } else if (key == "set" && words.count == 3) {
            int i = 0;
            while (i < FieldSettings::kCount && words.aword[1] != FieldSettings::kaszKeys[i])
                ++i;
            if (i == FieldSettings::kCount)
                return fail("an unknown setting" + where);
            if (!ParseFloat(words.aword[2], &replay.settings.Values()[i]))
                return fail("a setting that is not a number" + where);
            ++cSettings;
        } else if (key == "invert" && words.count == 2) {
            replay.fMouseInvert = words.aword[1] == "1";
        } else if (key == "result" && words.count == 6) {
            ReplayResult& result = replay.result;
            if (!ParseInt64(words.aword[1], &result.ms) || result.ms < 0 ||
                uint64_t(result.ms) > Replay::kMaxRaceUs / 1000 || !ParseUnsigned(words.aword[2], &result.gates) ||
                result.gates < 0 || result.gates > 8 || !ParseFloat(words.aword[3], &result.x) ||
                !ParseFloat(words.aword[4], &result.y) || !ParseFloat(words.aword[5], &result.z))
                return fail("a result that is not time, gates and place" + where);
            fGotResult = true;
        } else if (key == "ticks" && words.count == 2) {
            if (!ParseUnsigned(words.aword[1], &cDeclared) || cDeclared > Replay::kMaxTicks)
                return fail("more ticks than any race has" + where);
            fGotTicks = true;
        } else if (key == "t" && words.count == 3) {
            if (!ParseFloat(words.aword[1], &current.turnX) || !ParseFloat(words.aword[2], &current.turnY) ||
                std::fabs(current.turnX) > kMaxTurn || std::fabs(current.turnY) > kMaxTurn)
                return fail("a turn that is not two numbers" + where);
        } else if (key == "g" && words.count == 2) {
            if (!ParseFloat(words.aword[1], &current.throttle) || std::fabs(current.throttle) > kMaxTurn)
                return fail("a throttle that is not a number" + where);
        } else if (key == "p" && words.count == 2 && (words.aword[1] == "0" || words.aword[1] == "1")) {
            current.fPaused = words.aword[1] == "1";
        } else if (key == "end" && words.count == 1) {
            fEnd = true;
        } else if (!key.empty() && key[0] >= '0' && key[0] <= '9' && words.count == 1) {
            const size_t star = key.find('*');
            uint32_t count = 1;
            if (!ParseUnsigned(key.substr(0, star), &current.dtUs) ||
                (star != std::string_view::npos && (!ParseUnsigned(key.substr(star + 1), &count) || count == 0)))
                return fail("a tick that is not a step in microseconds" + where);
            if (current.dtUs > Replay::kMaxTickUs)
                return fail("a step longer than any frame" + where);
            if (!fGotTicks || replay.cTicks + count > cDeclared)
                return fail("more ticks than it declares" + where);
            usRace += uint64_t(current.dtUs) * count;
            if (usRace > Replay::kMaxRaceUs)
                return fail("a race longer than an hour" + where);
            replay.cTicks += count;
            if (!replay.runs.empty() && replay.runs.back().tick.dtUs == current.dtUs &&
                replay.runs.back().tick.SameInputs(current) && replay.runs.back().count <= UINT32_MAX - count)
                replay.runs.back().count += count;
            else
                replay.runs.push_back(ReplayRun{current, count});
        } else {
            return fail("an unknown line" + where);
        }
    }
    if (!fEnd)
        return fail("cut short (no end line)");
    // Without its build the recording could not be written back as read, nor
    // told apart from another version's.
    if (!fGotBuild || !fGotField || cSettings != FieldSettings::kCount || !fGotResult || !fGotTicks)
        return fail("missing its build, field, settings, result or tick count");
    if (replay.cTicks != cDeclared)
        return fail("cut short (fewer ticks than it declares)");
    *preplay = std::move(replay);
    return true;
}

bool LoadReplayFile(const std::string& path, Replay* preplay, std::string* preason)
{
    std::string text, why;
    switch (ReadCappedFile(path, Replay::kMaxFileBytes, &text, &why)) {
    case kFileRead:
        return ReplayFromText(text, preplay, preason);
    case kFileMissing:
        *preason = "missing";
        return false;
    case kFileUnreadable:
        *preason = "unreadable (" + why + ")";
        return false;
    case kFileTooLarge:
        *preason = "larger than any recording";
        return false;
    case kFileRefused:
        *preason = why;
        return false;
    }
    return false;
}
