// SPDX-License-Identifier: MIT
#pragma once

// Localised texts through GNU gettext, text domain "vortlane", the English
// text as the message id. Catalogues live in <data folder>/../locale
// (<lang>/LC_MESSAGES/vortlane.mo), which is /usr/share/locale when installed.

// Takes the user's locale for messages while numbers stay in the "C" form
// (never a decimal comma), and binds the text domain. Call once at start-up,
// after the data folder is settled.
void InitLocalization();

// The localised text for an English text, or the English text itself.
const char* LocalizedString(const char* english);

// Marks an English text kept in a table so that the catalogue template picks
// it up (xgettext keyword); it is looked up where it is shown.
constexpr const char* N_(const char* english) { return english; }
