// SPDX-License-Identifier: MIT
#include "sys/Localization.h"

#include "sys/Log.h"
#include "sys/Resources.h"

#include <clocale>
#include <cstdlib>
#include <libintl.h>
#include <string>
#include <sys/stat.h>

#ifndef VORTLANE_INSTALL_LOCALE_DIR
#define VORTLANE_INSTALL_LOCALE_DIR "/usr/local/share/locale"
#endif

namespace {

const char kTextDomain[] = "vortlane";

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Beside the data folder (the build tree, or a moved install prefix), else
// where this build installs its catalogues.
std::string LocaleDir()
{
    const std::string besideData = DataDir() + "/../locale";
    return IsDirectory(besideData) ? besideData : VORTLANE_INSTALL_LOCALE_DIR;
}

// The language gettext tries first: LANGUAGE's first entry, which it honours
// unless messages are in the plain C locale, else the messages locale.
std::string WantedLanguage()
{
    const char* messages = setlocale(LC_MESSAGES, nullptr);
    std::string locale = messages ? messages : "C";
    if (locale == "C" || locale == "POSIX")
        return std::string();
    const char* language = std::getenv("LANGUAGE");
    if (language && *language) {
        const std::string list(language);
        return list.substr(0, list.find(':'));
    }
    return locale;
}

// The English texts are the message ids: these need no catalogue.
bool NeedsNoCatalogue(const std::string& language)
{
    if (language.empty() || language == "C" || language == "POSIX" || language.compare(0, 2, "C.") == 0)
        return true;
    return language.compare(0, 2, "en") == 0 && (language.size() == 2 || language[2] == '_' || language[2] == '.');
}

} // namespace

void InitLocalization()
{
    setlocale(LC_ALL, "");
    // Settings files and read-outs write numbers with a decimal point.
    setlocale(LC_NUMERIC, "C");
    const std::string localeDir = LocaleDir();
    bindtextdomain(kTextDomain, localeDir.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    textdomain(kTextDomain);

    // A loaded catalogue answers the empty id with its header; a missing or
    // unreadable one leaves the empty id as it is, and the texts in English.
    const std::string language = WantedLanguage();
    if (!NeedsNoCatalogue(language) && *dgettext(kTextDomain, "") == '\0')
        LogLine("No usable catalogue for language \"%s\" in %s; texts stay in English", language.c_str(),
                localeDir.c_str());
}

void SetMessageLanguage(const char* code)
{
    // The desktop's choice, kept when a language is first chosen; until then
    // the desktop's language is in place.
    const bool fChosen = code != nullptr && code[0] != '\0';
    static bool s_fDesktopKept = false;
    if (!fChosen && !s_fDesktopKept)
        return;
    static bool s_fDesktopHadLanguage = false;
    static std::string s_strDesktopLanguage;
    static std::string s_strDesktopMessages;
    if (!s_fDesktopKept) {
        const char* language = std::getenv("LANGUAGE");
        s_fDesktopHadLanguage = language != nullptr;
        s_strDesktopLanguage = language ? language : "";
        const char* messages = setlocale(LC_MESSAGES, nullptr);
        s_strDesktopMessages = messages ? messages : "C";
        s_fDesktopKept = true;
    }
    if (fChosen)
        setenv("LANGUAGE", code, 1);
    else if (s_fDesktopHadLanguage)
        setenv("LANGUAGE", s_strDesktopLanguage.c_str(), 1);
    else
        unsetenv("LANGUAGE");
    // gettext reads LANGUAGE only outside the plain C locale.
    const bool fPlain = s_strDesktopMessages == "C" || s_strDesktopMessages == "POSIX";
    setlocale(LC_MESSAGES, fChosen && fPlain ? "C.UTF-8" : s_strDesktopMessages.c_str());
    // Naming the domain again tells gettext to drop the texts it looked up.
    textdomain(kTextDomain);
}

const char* LocalizedString(const char* english)
{
    if (!english)
        return "";
    // gettext maps the empty id to the catalogue header; an empty text stays empty.
    if (!*english)
        return english;
    return dgettext(kTextDomain, english);
}

const char* LocalizedPlural(const char* english, const char* englishPlural, long count)
{
    return dngettext(kTextDomain, english, englishPlural, static_cast<unsigned long>(count < 0 ? -count : count));
}

std::string WithLocalDecimalSeparator(std::string text)
{
    // The catalogues' entry is marked where the menus show numbers.
    const char* separator = LocalizedStringInContext("decimal separator", ".");
    const size_t iPoint = text.rfind('.');
    if (iPoint != std::string::npos)
        text.replace(iPoint, 1, separator);
    return text;
}

const char* LocalizedStringInContext(const char* context, const char* english)
{
    if (!context)
        return LocalizedString(english);
    if (!english || !*english)
        return LocalizedString(english);
    // gettext keys a word with a context as "context\004word"; with no
    // entry it hands the key back, which is not the text to show.
    const std::string key = std::string(context) + '\004' + english;
    const char* translated = dgettext(kTextDomain, key.c_str());
    return translated == key.c_str() ? english : translated;
}
