// SPDX-License-Identifier: MIT
#include "race/Replay.h"

#include "race/FieldCode.h"
#include "race/RaceTime.h"
#include "sys/DurableFile.h"
#include "sys/PlayerName.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#ifndef VORTLANE_VERSION
#define VORTLANE_VERSION "unknown"
#endif

namespace {

// Turns recorded races into line-based text and back. AddTick gathers ticks with equal steps and
// inputs into runs, ReplayToText writes each run as its input changes followed by a step line, and
// ReplayFromText rebuilds the runs while checking limits. LoadReplayFile puts a size-capped file
// read in front of that parser. Writer and parser both track the inputs in force, starting from a
// default ReplayTick, so a change to the line forms or that default must suit both.
const char kMagic[] = "vortlane-replay";
constexpr int kVersion = 1;

// Without a precision, to_chars gives the shortest text that reads back as the same float,
// whatever the locale, so 0.1f becomes "0.1" and saving loses nothing.
std::string FloatText(float value)
{
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// The most words a line of ours has.
constexpr int kMaxWords = 8;

// The words of one line, at most kMaxWords; count is kMaxWords + 1 when the
// line has more.
struct Words {
    std::string_view aword[kMaxWords];
    int count = 0;
};

Words Split(std::string_view line)
{
    Words words;
    size_t i = 0;
    while (i < line.size() && words.count < kMaxWords) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            words.aword[words.count++] = line.substr(start, i - start);
    }
    if (i < line.size())
        words.count = kMaxWords + 1;
    return words;
}

// The whole word must be a number, so "1.5x" fails. from_chars also accepts "inf" and "nan", hence
// the isfinite test. *pvalue changes only on success.
bool ParseFloat(std::string_view word, float* pvalue)
{
    float value = 0.0f;
    auto parsed = std::from_chars(word.data(), word.data() + word.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != word.data() + word.size() || !std::isfinite(value))
        return false;
    *pvalue = value;
    return true;
}

// The whole word as an integer of T (a sign only where T has one).
template <typename T> bool ParseInteger(std::string_view word, T* pvalue)
{
    T value = 0;
    auto parsed = std::from_chars(word.data(), word.data() + word.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != word.data() + word.size())
        return false;
    *pvalue = value;
    return true;
}

// Turn demands beyond this are no pointer on any screen.
constexpr float kMaxTurn = 1.0e4f;

} // namespace

// Three ticks of 16667 us and one of 16668 us with the same inputs become two runs, counts 3 and
// 1, while cTicks reaches 4.
void Replay::AddTick(const ReplayTick& tick)
{
    ++cTicks;
    if (!runs.empty()) {
        ReplayRun& last = runs.back();
        // A run whose count is full is left as it is and a new one started, so the count never
        // wraps to 0.
        if (last.tick.dtUs == tick.dtUs && last.tick.SameInputs(tick) && last.count < UINT32_MAX) {
            ++last.count;
            return;
        }
    }
    runs.push_back(ReplayRun{tick, 1});
}

// This text goes into the build line, which the parser accepts only as a single word, so a version
// with spaces would make recordings that cannot be read back.
const char* RaceBuildVersion() { return VORTLANE_VERSION; }

void ReplayRecorder::Begin(uint32_t seed, const FieldSettings& settings, bool fMouseInvert)
{
    // Assigning a fresh Replay drops the runs, tick count and result of any earlier race, so a
    // recorder can be used again. The reserve below must follow it, as this replaces the vector.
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
    // Only a name by the rule: anything else could break the line apart.
    if (IsPlayerName(replay.pilot))
        text += "pilot " + replay.pilot + "\n";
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

namespace {

// A recording read line by line: each line is taken into the replay, or
// refused with the reason the player sees.
class ReplayTextReader {
public:
    ReplayTextReader() { m_replay.rules = kRaceRulesUnnamed; }

    bool AtEnd() const { return m_fEnd; }
    // The first line: what the text is, and its format version; nullptr
    // when it is ours, else the reason.
    static const char* RefuseHeader(const Words& words);
    // A line after the first; nullptr when it is taken, else the reason.
    const char* ReadLine(const Words& words);
    // The pilot line's text after its key: a name by the rule is kept, any
    // other dropped, never refused, as it only informs.
    void ReadPilot(std::string_view name);
    // After the end line: the whole recording, or the reason it is refused.
    const char* Finish(Replay* preplay);

private:
    const char* ReadResult(const Words& words);
    const char* ReadTick(std::string_view key);

    Replay m_replay;
    bool m_fEnd = false;
    bool m_fGotBuild = false, m_fGotField = false, m_fGotTicks = false, m_fGotResult = false;
    int m_cSettings = 0;
    uint64_t m_cDeclared = 0;
    uint64_t m_usRace = 0;
    // The inputs as of the last input line, which the tick lines repeat.
    ReplayTick m_current;
};

const char* ReplayTextReader::RefuseHeader(const Words& words)
{
    int version = 0;
    if (words.aword[0] != kMagic || words.count != 2)
        return "not a recording";
    if (!ParseInteger(words.aword[1], &version) || version != kVersion)
        return "a recording of another format version";
    return nullptr;
}

const char* ReplayTextReader::ReadLine(const Words& words)
{
    const std::string_view key = words.aword[0];
    if (key == "build" && words.count == 2) {
        // Information only, so kept to what writes back as read: stray
        // carriage returns would lose one to the line end each round.
        m_replay.build.clear();
        for (char c : words.aword[1].substr(0, 64))
            if (c != '\r')
                m_replay.build += c;
        if (m_replay.build.empty())
            m_replay.build = "unknown";
        m_fGotBuild = true;
    } else if (key == "rules" && words.count == 2) {
        if (!ParseInteger(words.aword[1], &m_replay.rules) || m_replay.rules < 1)
            return "a rules version that is not a number";
    } else if (key == "field" && words.count == 2) {
        if (!SeedFromFieldCode(std::string(words.aword[1]), &m_replay.seed))
            return "not a field code";
        m_fGotField = true;
    } else if (key == "set" && words.count == 3) {
        int i = 0;
        while (i < FieldSettings::kCount && words.aword[1] != FieldSettings::kaszKeys[i])
            ++i;
        if (i == FieldSettings::kCount)
            return "an unknown setting";
        if (!ParseFloat(words.aword[2], &m_replay.settings.Values()[i]))
            return "a setting that is not a number";
        ++m_cSettings;
    } else if (key == "invert" && words.count == 2) {
        m_replay.fMouseInvert = words.aword[1] == "1";
    } else if (key == "result" && words.count == 6) {
        return ReadResult(words);
    } else if (key == "ticks" && words.count == 2) {
        if (!ParseInteger(words.aword[1], &m_cDeclared) || m_cDeclared > Replay::kMaxTicks)
            return "more ticks than any race has";
        m_fGotTicks = true;
    } else if (key == "t" && words.count == 3) {
        if (!ParseFloat(words.aword[1], &m_current.turnX) || !ParseFloat(words.aword[2], &m_current.turnY) ||
            std::fabs(m_current.turnX) > kMaxTurn || std::fabs(m_current.turnY) > kMaxTurn)
            return "a turn that is not two numbers";
    } else if (key == "g" && words.count == 2) {
        if (!ParseFloat(words.aword[1], &m_current.throttle) || std::fabs(m_current.throttle) > kMaxTurn)
            return "a throttle that is not a number";
    } else if (key == "p" && words.count == 2 && (words.aword[1] == "0" || words.aword[1] == "1")) {
        m_current.fPaused = words.aword[1] == "1";
    } else if (key == "end" && words.count == 1) {
        m_fEnd = true;
    } else if (!key.empty() && key[0] >= '0' && key[0] <= '9' && words.count == 1) {
        return ReadTick(key);
    } else {
        return "an unknown line";
    }
    return nullptr;
}

void ReplayTextReader::ReadPilot(std::string_view name)
{
    // Longer than any name's bytes is no name; not worth decoding.
    constexpr size_t kcbNameMax = size_t(kPlayerNameMaxChars) * 4;
    const std::string text(name.substr(0, kcbNameMax + 1));
    m_replay.pilot = text.size() <= kcbNameMax && IsPlayerName(text) ? text : std::string();
}

const char* ReplayTextReader::ReadResult(const Words& words)
{
    ReplayResult& result = m_replay.result;
    if (!ParseInteger(words.aword[1], &result.ms) || result.ms < 0 || uint64_t(result.ms) > Replay::kMaxRaceUs / 1000 ||
        !ParseInteger(words.aword[2], &result.gates) || result.gates < 0 || result.gates > kRaceGateCount ||
        !ParseFloat(words.aword[3], &result.x) || !ParseFloat(words.aword[4], &result.y) ||
        !ParseFloat(words.aword[5], &result.z))
        return "a result that is not time, gates and place";
    m_fGotResult = true;
    return nullptr;
}

// "STEP" or "STEP*COUNT": COUNT frames of STEP microseconds with the inputs
// as they stand, joined to the run before when that has the same.
const char* ReplayTextReader::ReadTick(std::string_view key)
{
    const size_t star = key.find('*');
    uint32_t count = 1;
    if (!ParseInteger(key.substr(0, star), &m_current.dtUs) ||
        (star != std::string_view::npos && (!ParseInteger(key.substr(star + 1), &count) || count == 0)))
        return "a tick that is not a step in microseconds";
    if (m_current.dtUs > Replay::kMaxTickUs)
        return "a step longer than any frame";
    if (!m_fGotTicks || m_replay.cTicks + count > m_cDeclared)
        return "more ticks than it declares";
    m_usRace += uint64_t(m_current.dtUs) * count;
    if (m_usRace > Replay::kMaxRaceUs)
        return "a race longer than an hour";
    m_replay.cTicks += count;
    std::vector<ReplayRun>& runs = m_replay.runs;
    if (!runs.empty() && runs.back().tick.dtUs == m_current.dtUs && runs.back().tick.SameInputs(m_current) &&
        runs.back().count <= UINT32_MAX - count)
        runs.back().count += count;
    else
        runs.push_back(ReplayRun{m_current, count});
    return nullptr;
}

const char* ReplayTextReader::Finish(Replay* preplay)
{
    if (!m_fEnd)
        return "cut short (no end line)";
    // Without its build the recording could not be written back as read, nor
    // told apart from another version's.
    if (!m_fGotBuild || !m_fGotField || m_cSettings != FieldSettings::kCount || !m_fGotResult || !m_fGotTicks)
        return "missing its build, field, settings, result or tick count";
    if (m_replay.cTicks != m_cDeclared)
        return "cut short (fewer ticks than it declares)";
    *preplay = std::move(m_replay);
    return nullptr;
}

bool RefuseLine(const char* reason, int iLine, std::string* preason)
{
    *preason = std::string(reason) + " (line " + std::to_string(iLine) + ")";
    return false;
}

} // namespace

bool ReplayFromText(const std::string& text, Replay* preplay, std::string* preason)
{
    ReplayTextReader reader;
    size_t pos = 0;
    int iLine = 0;
    while (pos < text.size() && !reader.AtEnd()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) {
            *preason = "cut short (no end line)";
            return false;
        }
        // A file passed through another system may end its lines with CR LF.
        const size_t lineEnd = eol > pos && text[eol - 1] == '\r' ? eol - 1 : eol;
        const std::string_view line(text.data() + pos, lineEnd - pos);
        pos = eol + 1;
        ++iLine;
        // A name has spaces of its own, so its line is not split in words.
        constexpr std::string_view kPilotKey = "pilot ";
        if (iLine > 1 && (line == "pilot" || line.substr(0, kPilotKey.size()) == kPilotKey)) {
            reader.ReadPilot(line.substr(std::min(line.size(), kPilotKey.size())));
            continue;
        }
        const Words words = Split(line);
        if (words.count == 0 || words.count > kMaxWords)
            return RefuseLine("not a recording line", iLine, preason);
        if (iLine == 1) {
            if (const char* reason = ReplayTextReader::RefuseHeader(words)) {
                *preason = reason;
                return false;
            }
            continue;
        }
        if (const char* reason = reader.ReadLine(words))
            return RefuseLine(reason, iLine, preason);
    }
    const char* reason = reader.Finish(preplay);
    if (reason)
        *preason = reason;
    return reason == nullptr;
}

// Gives each failed read its own reason; once the file is read, the parser supplies the reason.
// *preplay is untouched unless the whole recording is accepted.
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
    // Reached only for a read status not listed above.
    return false;
}
