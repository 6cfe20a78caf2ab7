// SPDX-License-Identifier: MIT
// Linked into every test and benchmark program as an object of its own, so
// that the switch to private user folders happens before main runs,
// whatever the program's own code does or forgets.
#include "support/UserFolders.h"

namespace {

const bool g_fUserFoldersPrivate = (MakeUserFoldersPrivate(), true);

} // namespace
