// SPDX-License-Identifier: MIT
#include "pilot/FlightFile.h"

#include <cstdlib>
#include <cstdio>
#include <sstream>

namespace {

// Turns a flight into text and back: header, result, splits, ghost points, then "end". The reader
// takes the parts in the order the writer puts them, so a change to one needs its match in the
// other. Past the header it splits on whitespace alone, so line breaks there carry no meaning.
const char kFlightHeader[] = "vortlane-flight 1";

} // namespace

std::string FlightToText(const ReplayFlight& flight)
{
    std::string text = std::string(kFlightHeader) + "\n";
    char aline[160];
    // Nine significant digits bring a 32-bit float back unchanged.
    std::snprintf(aline, sizeof aline, "result %lld %d %.9g %.9g %.9g\nsplits", (long long)flight.result.ms,
                  flight.result.gates, flight.result.x, flight.result.y, flight.result.z);
    text += aline;
    for (int64_t ms : flight.asplitMs)
        text += " " + std::to_string(ms);
    text += "\n";
    for (const GhostPoint& point : flight.ghost.Points()) {
        std::snprintf(aline, sizeof aline, "%lld %.9g %.9g %.9g\n", (long long)point.ms, point.x, point.y, point.z);
        text += aline;
    }
    text += "end\n";
    return text;
}

bool FlightFromText(const std::string& text, ReplayFlight* pflight)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kFlightHeader)
        return false;
    // Filled apart from *pflight, which stays untouched on every failure.
    ReplayFlight flight;
    std::string word;
    long long ms = 0;
    if (!(in >> word >> ms >> flight.result.gates >> flight.result.x >> flight.result.y >> flight.result.z) ||
        word != "result" || flight.result.gates < 0 || flight.result.gates > kRaceGateCount)
        return false;
    flight.result.ms = ms;
    if (!(in >> word) || word != "splits")
        return false;
    // The text holds no count: the array's size sets how many are read.
    for (int64_t& split : flight.asplitMs) {
        if (!(in >> ms) || ms < 0)
            return false;
        split = ms;
    }
    for (;;) {
        if (!(in >> word))
            return false;
        if (word == "end")
            break;
        GhostPoint point;
        char* pend = nullptr;
        // The word was read as text to spot "end", so the number must fill it: "12x" stops at x
        // and is refused.
        point.ms = std::strtoll(word.c_str(), &pend, 10);
        if (*pend != '\0' || !(in >> point.x >> point.y >> point.z) || !flight.ghost.Append(point))
            return false;
    }
    *pflight = std::move(flight);
    return true;
}
