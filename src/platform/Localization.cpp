// SPDX-License-Identifier: MIT
#include "platform/Localization.h"

#include "platform/Resources.h"

#include <clocale>
#include <libintl.h>
#include <string>

namespace {
const char kTextDomain[] = "vortlane";
}

void InitLocalization()
{
    setlocale(LC_ALL, "");
    // Settings files and read-outs write numbers with a decimal point.
    setlocale(LC_NUMERIC, "C");
    std::string localeDir = DataDir() + "/../locale";
    bindtextdomain(kTextDomain, localeDir.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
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
