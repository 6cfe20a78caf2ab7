// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "roids/RoidResources.h"
#include "support/GLSuite.h"
#include "support/TestFolders.h"

// Asteroids draw with the suite's context, each test on resources of its
// own, as a world's. Settings start from the defaults in a fresh store, so a
// value a failed test left behind cannot leak into the next run.
class Roids : public GLSuite {
protected:
    void SetUp() override
    {
        GLSuite::SetUp();
        m_presources = std::make_unique<RoidResources>();
    }
    void TearDown() override
    {
        m_presources.reset(); // while the context is current
        GLSuite::TearDown();
    }
    RoidResources& Resources() { return *m_presources; }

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
    std::unique_ptr<RoidResources> m_presources;
};
