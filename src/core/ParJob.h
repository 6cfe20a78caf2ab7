// SPDX-License-Identifier: MIT
#pragma once

#include "pilot/ParCommand.h"
#include "platform/ChildProcess.h"
#include "race/RecordStore.h"

#include <cstdint>
#include <future>
#include <string>

// The par pilot flying one field in a copy of the game of its own
// (`--par CODE`), so that nothing of the live world is shared and no frame
// waits for it. The copy keeps its result in the field's record, which is
// all that is read back: its recording is not kept.
class ParJob {
public:
    // A pilot that has not finished by then is stopped; the field stays
    // without a par and is flown again at its next race.
    static constexpr uint64_t kWallLimitUs = 120000000;

    // code names the field and its density (the seed and settings given
    // apart, for reading the par back).
    bool Start(const std::string& program, uint32_t seed, const FieldSettings& settings, const std::string& code);
    // Until the par it found has been read back.
    bool IsRunning() const { return m_child.IsRunning() || m_reading.valid(); }
    uint32_t GetSeed() const { return m_seed; }
    // True once, when the copy has ended (or was stopped at the limit) and
    // the field's record has been read again, away from the frames (a
    // record with two paths takes a few milliseconds to read); *ppar is then
    // the par it holds.
    bool Poll(FieldPar* ppar);

private:
    ChildProcess m_child;
    std::future<FieldPar> m_reading;
    uint32_t m_seed = 0;
    FieldSettings m_settings;
    uint64_t m_usStarted = 0;
};
