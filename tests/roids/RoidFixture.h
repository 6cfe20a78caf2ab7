// SPDX-License-Identifier: MIT
#pragma once

#include "support/GLSuite.h"
#include "support/TestFolders.h"

// Asteroids draw with the suite's context. Settings start from the defaults
// in a fresh store, so a value a failed test left behind cannot leak into
// the next run.
class Roids : public GLSuite {
protected:
    static void SetUpTestSuite()
    {
        s_pstore = new PrivateSettingsStore;
        OpenSharedContext(64, 64);
    }
    static void TearDownTestSuite()
    {
        CloseSharedContext();
        delete s_pstore;
        s_pstore = nullptr;
    }

    inline static PrivateSettingsStore* s_pstore = nullptr;
};
