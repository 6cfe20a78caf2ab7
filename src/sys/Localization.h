// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Localised texts through GNU gettext, text domain "vortlane", the English
// text as the message id. Catalogues live in <data folder>/../locale
// (<lang>/LC_MESSAGES/vortlane.mo), which is /usr/share/locale when installed.

// Takes the user's locale for messages while numbers stay in the "C" form
// (never a decimal comma), and binds the text domain. Call once at start-up,
// after the data folder is settled.
void InitLocalization();

// Shows the texts in that language (a catalogue's code, "en" for the English
// texts) from now on, or in the desktop's again for an empty code.
void SetMessageLanguage(const char* code);

// The localised text for an English text, or the English text itself.
const char* LocalizedString(const char* english);

// The localised text for a count: the catalogue's form for that number
// (gettext's ngettext), else the English singular for 1 and plural otherwise.
const char* LocalizedPlural(const char* english, const char* englishPlural, long count);

// The localised text for a short English word in a context (gettext's
// msgctxt), or the English word itself. The same "OFF" reads differently
// for a switch and for a volume in other languages.
const char* LocalizedStringInContext(const char* context, const char* english);

// The number text with its decimal point (the last '.') in the reader's
// form: "2:11.80" reads "2:11,80" in German.
std::string WithLocalDecimalSeparator(std::string text);

// A short word with its context, as a table keeps it.
struct ContextWord {
    const char* szContext;
    const char* szEnglish;
};

// Marks a word with its context for the catalogue template (xgettext keyword
// NC_:1c,2); it is looked up where it is shown.
constexpr ContextWord NC_(const char* context, const char* english) { return {context, english}; }

// Marks an English text kept in a table so that the catalogue template picks
// it up (xgettext keyword); it is looked up where it is shown.
constexpr const char* N_(const char* english) { return english; }
