// SPDX-License-Identifier: MIT
#include "settings/SettingsFile.h"

#include <cstdio>

std::string SalvageCopyName(const std::string& path, int age)
{
    std::string name = path + ".corrupt";
    if (age > 0)
        name += "." + std::to_string(age);
    return name;
}

bool MoveToSalvage(const std::string& path)
{
    // Oldest first, so each rename lands on a name just vacated; the oldest
    // copy is replaced by the one before it. A copy that cannot be shifted
    // (say, a folder at the next name) stays where it is.
    for (int age = kSettingsSalvageCopies - 1; age > 0; --age)
        std::rename(SalvageCopyName(path, age - 1).c_str(), SalvageCopyName(path, age).c_str());
    return std::rename(path.c_str(), SalvageCopyName(path, 0).c_str()) == 0;
}
