// SPDX-License-Identifier: MIT
#include "core/ParJob.h"

#include "sys/Clock.h"
#include "sys/Log.h"
#include "race/FieldCode.h"

#include <chrono>
#include <vector>

// Flies a field's par in a child process and fetches the result through the record store. Start
// launches the child, and repeated calls to Poll watch it, start a background read once it has
// ended and then hand over the par. Start must wait until IsRunning is false, since the seed,
// settings and start time belong to one run.
bool ParJob::Start(const std::string& program, uint32_t seed, const FieldSettings& settings, const std::string& code)
{
    m_seed = seed;
    m_settings = settings;
    m_usStarted = MonotonicMicroseconds();
    const std::vector<std::string> argv = {program, "--par", code};
    return m_child.Start(argv);
}

bool ParJob::Poll(FieldPar* ppar)
{
    // A valid future means the child is done and only the read is pending; get() empties it, so a
    // par is delivered once.
    if (m_reading.valid()) {
        if (m_reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        *ppar = m_reading.get();
        return true;
    }
    int status = 0;
    bool fEnded = m_child.Poll(&status);
    if (fEnded && status != 0 && status != kParExitNoPar)
        LogLine("Par pilot for field %s ended with status %d", FieldCodeForDisplay(m_seed).c_str(), status);
    if (!fEnded && m_child.IsRunning() && MonotonicMicroseconds() - m_usStarted > kWallLimitUs) {
        LogLine("Par pilot for field %s took too long; stopped", FieldCodeForDisplay(m_seed).c_str());
        m_child.Stop();
        fEnded = true;
    }
    if (!fEnded)
        return false;
    // The task gets copies, and reads the record even after a failure or a stop, so the par may
    // come back unknown.
    const FieldSettings settings = m_settings;
    const uint32_t seed = m_seed;
    m_reading = std::async(std::launch::async, [seed, settings] {
        FieldRecord record;
        RecordStore().Load(seed, settings, &record);
        return record.par;
    });
    return false;
}
