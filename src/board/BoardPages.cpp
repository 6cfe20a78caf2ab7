// SPDX-License-Identifier: MIT
#include "board/BoardPages.h"

#include "race/Medals.h"
#include "race/RaceTime.h"
#include "sys/PercentEncoding.h"

#include <cstdio>

namespace {

// Builds the board's HTML pages as strings from rows the caller has already fetched. Each public
// page function assembles a body out of small link and cell helpers and passes it to Page, which
// adds the shared head, header and footer. Page escapes the title but inserts the body as it is,
// so names, codes and messages must be escaped while the body is built. The class names written
// here are the ones BoardStyleSheet styles.
std::string Page(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"color-scheme\" content=\"dark\">\n<title>" +
           HtmlEscape(title) +
           " - Vortlane board</title>\n<link rel=\"stylesheet\" href=\"/style.css\">\n</head>\n<body>\n"
           "<header><a class=\"home\" href=\"/\">Vortlane board</a></header>\n<main>\n" +
           body +
           "</main>\n<footer>Every time here was flown again by the board before it was listed.</footer>\n"
           "</body>\n</html>\n";
}

// A percent-encoded segment holds nothing the attribute must escape.
std::string FieldLink(const std::string& code)
{
    return "<a class=\"code\" href=\"/fields/" + PercentEncoded(code) + "\">" + HtmlEscape(code) + "</a>";
}

// The name is encoded twice over for two places: percent-encoded as a path segment in the link,
// HTML-escaped as the visible text. Swapping them would break names with spaces or non-ASCII
// letters.
std::string PlayerLink(const std::string& name)
{
    return "<a href=\"/players/" + PercentEncoded(name) + "\">" + HtmlEscape(name) + "</a>";
}

// Gives a whole table cell, empty when there is no medal, so that the columns of the row stay in
// line.
std::string MedalCell(int64_t ms, int64_t parMs)
{
    const Medal medal = MedalForTime(ms, parMs);
    if (medal == Medal::kNone)
        return "<td class=\"medal\"></td>";
    // Indexed by the numeric value of Medal, so the order here must follow that enum; a new medal
    // needs an entry here and a colour in the style sheet.
    static const char* const kaClass[] = {"", "bronze", "silver", "gold", "pilot"};
    return std::string("<td class=\"medal ") + kaClass[int(medal)] + "\">" + MedalName(medal) + "</td>";
}

// Each row's splits open under its time without a script: a details element.
std::string TimeCell(const BoardRow& row)
{
    std::string cell =
        "<td class=\"time\"><details><summary>" + FormatRaceTime(row.ms) + "</summary><ol class=\"splits\">";
    // The splits go into an ordered list, so the browser numbers them and their order in splitsMs
    // is what the reader sees.
    for (int64_t split : row.splitsMs)
        cell += "<li>" + FormatRaceTime(split) + "</li>";
    return cell + "</ol></details></td>";
}

// Formats milliseconds since the Unix epoch as UTC to the minute: 90061000 becomes 90061 seconds
// and prints as "1970-01-02 01:01". The page itself does not name the time zone.
std::string Submitted(int64_t ms)
{
    const time_t seconds = time_t(ms / 1000);
    struct tm utc;
    // gmtime_r fills the caller's struct, where gmtime would share one static buffer between
    // threads.
    gmtime_r(&seconds, &utc);
    char atext[32];
    std::strftime(atext, sizeof atext, "%Y-%m-%d %H:%M", &utc);
    return atext;
}

// The link is offered just for rows with fReplay set; the others still get an empty cell to fill
// the Ghost column.
std::string ReplayCell(const BoardRow& row)
{
    if (!row.fReplay)
        return "<td></td>";
    return "<td class=\"ghost\"><a href=\"/api/1/runs/" + std::to_string(row.run) +
           "/replay\" download>race this ghost</a></td>";
}

} // namespace

// Replaces the five characters that matter in HTML text and in attributes of either quoting style.
// "<b>" becomes "&lt;b&gt;". Apply it once per value: a second pass would turn "&lt;" into
// "&amp;lt;" and show the entity to the reader.
std::string HtmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        // Bytes of multi-byte UTF-8 characters land here and are copied unchanged, since none of
        // them equals an ASCII character.
        default:
            out += c;
        }
    }
    return out;
}

// Takes the daily code and date as raw text and escapes them here. Both lists are shown in the
// order given, and either may be empty, in which case a sentence replaces its table.
std::string HomePageHtml(const std::string& dailyCode, const std::string& date, const std::vector<BoardRow>& daily,
                         const std::vector<BoardRow>& records)
{
    std::string body = "<h1>Daily Field " + HtmlEscape(date) +
                       "</h1>\n<p>Today's field for everyone: " + FieldLink(dailyCode) + "</p>\n";
    if (daily.empty()) {
        body += "<p class=\"empty\">No run on today's field yet.</p>\n";
    } else {
        body += "<table>\n<caption>Today's best runs</caption>\n<thead><tr><th scope=\"col\">Rank</th><th "
                "scope=\"col\">Player</th><th scope=\"col\">Time</th></tr></thead>\n<tbody>\n";
        // The rank printed is the row's own, not its position in the vector, so the caller decides
        // how ranks are assigned.
        for (const BoardRow& row : daily)
            body += "<tr><td class=\"rank\">" + std::to_string(row.rank) + "</td><td class=\"who\">" +
                    PlayerLink(row.name) + "</td>" + TimeCell(row) + "</tr>\n";
        body += "</tbody>\n</table>\n";
    }
    body += "<h2>Newest field records</h2>\n";
    if (records.empty()) {
        body += "<p class=\"empty\">No records yet.</p>\n";
    } else {
        body += "<table>\n<thead><tr><th scope=\"col\">Field</th><th scope=\"col\">Player</th><th "
                "scope=\"col\">Time</th><th scope=\"col\">Set</th></tr></thead>\n<tbody>\n";
        // These rows come from different fields, so each one links its own field and shows when it
        // was set in place of a rank.
        for (const BoardRow& row : records)
            body += "<tr><td>" + FieldLink(row.field) + "</td><td class=\"who\">" + PlayerLink(row.name) + "</td>" +
                    TimeCell(row) + "<td>" + Submitted(row.submittedMs) + "</td></tr>\n";
        body += "</tbody>\n</table>\n";
    }
    return Page("Daily Field " + date, body);
}

// The par section has three states: a known par with its medal times, no par because fParNone is
// set, and a par still being worked out. A positive parMs wins over fParNone.
std::string FieldPageHtml(const BoardFieldInfo& info, const std::vector<BoardRow>& rows)
{
    std::string body = "<h1>Field " + HtmlEscape(info.code) + "</h1>\n";
    if (info.parMs > 0) {
        body += "<dl class=\"par\"><dt>Par</dt><dd>" + FormatRaceTime(info.parMs) + "</dd>";
        // The pilot medal is left out of the list because its limit is the par itself, shown just
        // above.
        for (Medal medal : {Medal::kGold, Medal::kSilver, Medal::kBronze})
            body += std::string("<dt>") + MedalName(medal) + "</dt><dd>" +
                    FormatRaceTime(MedalTimeMs(medal, info.parMs)) + "</dd>";
        body += "</dl>\n<p class=\"note\">Beat the par for the pilot medal.</p>\n";
    } else if (info.fParNone) {
        body += "<p class=\"par\">No par: the pilot could not finish this field.</p>\n";
    } else {
        body += "<p class=\"par\">Par: the pilot is flying this field...</p>\n";
    }
    // Returns after the par section, so a field without runs still shows its par.
    if (rows.empty()) {
        body += "<p class=\"empty\">No run on this field yet.</p>\n";
        return Page("Field " + info.code, body);
    }
    body += "<table>\n<thead><tr><th scope=\"col\">Rank</th><th scope=\"col\">Player</th><th scope=\"col\">Time</th>"
            "<th scope=\"col\">Medal</th><th scope=\"col\">Ghost</th></tr></thead>\n<tbody>\n";
    // One field means one par, so the medals are worked out from info.parMs and not from the rows.
    for (const BoardRow& row : rows)
        body += "<tr><td class=\"rank\">" + std::to_string(row.rank) + "</td><td class=\"who\">" +
                PlayerLink(row.name) + "</td>" + TimeCell(row) + MedalCell(row.ms, info.parMs) + ReplayCell(row) +
                "</tr>\n";
    body += "</tbody>\n</table>\n";
    return Page("Field " + info.code, body);
}

// The name serves as heading and as page title; it is escaped here for the heading, while Page
// escapes the title.
std::string PlayerPageHtml(const std::string& name, const std::vector<BoardRow>& bests)
{
    std::string body = "<h1>" + HtmlEscape(name) + "</h1>\n";
    if (bests.empty()) {
        body += "<p class=\"empty\">No run yet.</p>\n";
        return Page(name, body);
    }
    body += "<table>\n<thead><tr><th scope=\"col\">Field</th><th scope=\"col\">Rank</th><th scope=\"col\">Time</th>"
            "<th scope=\"col\">Medal</th><th scope=\"col\">Ghost</th></tr></thead>\n<tbody>\n";
    // Each row is on a different field here, so the medal uses the par carried by the row itself,
    // unlike the field page.
    for (const BoardRow& row : bests)
        body += "<tr><td class=\"who\">" + FieldLink(row.field) + "</td><td class=\"rank\">" +
                std::to_string(row.rank) + "</td>" + TimeCell(row) + MedalCell(row.ms, row.parMs) + ReplayCell(row) +
                "</tr>\n";
    body += "</tbody>\n</table>\n";
    return Page(name, body);
}

// The message is plain text and is escaped here; a caller that passes markup will see it printed
// literally.
std::string ErrorPageHtml(int status, const std::string& message)
{
    return Page(std::to_string(status),
                "<h1>" + std::to_string(status) + "</h1>\n<p>" + HtmlEscape(message) + "</p>\n");
}

// Returns a reference to a string built on the first call and kept until the program ends, so
// callers need not copy it. The raw literal ends at the first parenthesis followed by css and a
// quote, so the style text must not contain that sequence.
const std::string& BoardStyleSheet()
{
    // The game's look: deep space, pale blue text, the gates' cyan.
    static const std::string s_css = R"css(:root { color-scheme: dark; --bg: #05070f; --panel: #0d1424;
  --line: #1f2b45; --text: #d6e2ff; --dim: #8a9bc4; --accent: #5fd4ff; }
* { box-sizing: border-box; }
html { background: var(--bg); color: var(--text); font: 100%/1.45 system-ui, sans-serif; }
body { margin: 0 auto; max-width: 60rem; padding: 0 1rem 2rem; }
@media (min-width: 2000px) { html { font-size: 150%; } }
header { padding: 1rem 0; border-bottom: 1px solid var(--line); }
a { color: var(--accent); }
a.code { white-space: nowrap; }
a.home { font-weight: 700; letter-spacing: .2em; text-transform: uppercase; text-decoration: none; }
h1 { font-size: 1.6rem; margin: 1.2rem 0 .6rem; overflow-wrap: anywhere; }
h2 { font-size: 1.2rem; margin-top: 2rem; }
table { width: 100%; border-collapse: collapse; background: var(--panel); }
caption { text-align: left; color: var(--dim); padding: .4rem 0; }
th, td { padding: .45rem .6rem; border-bottom: 1px solid var(--line); text-align: left; vertical-align: top; }
th { color: var(--dim); font-weight: 600; white-space: nowrap; }
td.who { overflow-wrap: anywhere; width: 100%; }
td.rank, td.time, td.medal { font-variant-numeric: tabular-nums; white-space: nowrap; }
details summary { cursor: pointer; text-decoration: underline dotted; text-underline-offset: .2em; }
ol.splits { margin: .3rem 0 0; padding-left: 1.4rem; color: var(--dim); font-size: .9em; }
.medal.pilot { color: #c9a0ff; } .medal.gold { color: #ffd35c; } .medal.silver { color: #cfd8e6; }
.medal.bronze { color: #d99462; }
dl.par { display: flex; flex-wrap: wrap; gap: .3rem 1.2rem; margin: 0; }
dl.par dt { color: var(--dim); } dl.par dd { margin: 0 .6rem 0 0; font-variant-numeric: tabular-nums; }
.empty, .note, footer { color: var(--dim); }
footer { margin-top: 2rem; font-size: .85em; }
td.ghost { min-width: 4.5em; }
@media (min-width: 481px) { td.ghost { white-space: nowrap; } }
@media (max-width: 480px) { body { padding: 0 .5rem 1rem; } table { font-size: .85rem; }
  th, td { padding: .4rem .25rem; } h1 { font-size: 1.3rem; } details summary { list-style: none; } }
)css";
    return s_css;
}
