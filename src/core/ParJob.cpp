// SPDX-License-Identifier: MIT
#include "core/ParJob.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "race/FieldCode.h"

#include <vector>

bool ParJob::Start(const std::string& program, uint32_t seed, const std::string& outPath)
{
    m_seed = seed;
    m_usStarted = MonotonicMicroseconds();
    const std::vector<std::string> argv = {program, "--par", FieldCodeForDisplay(seed), "--out", outPath};
    return m_child.Start(argv);
}

bool ParJob::Poll()
{
    int status = 0;
    if (m_child.Poll(&status)) {
        if (status != 0 && status != kParExitNoPar)
            LogLine("Par pilot for field %s ended with status %d", FieldCodeForDisplay(m_seed).c_str(), status);
        return true;
    }
    if (m_child.IsRunning() && MonotonicMicroseconds() - m_usStarted > kWallLimitUs) {
        LogLine("Par pilot for field %s took too long; stopped", FieldCodeForDisplay(m_seed).c_str());
        m_child.Stop();
        return true;
    }
    return false;
}
