// SPDX-License-Identifier: MIT
#pragma once

#include "pilot/ReplayDriver.h"
#include "race/FieldSettings.h"
#include "race/GhostPath.h"
#include "race/RaceTime.h"
#include "race/RecordStore.h"
#include "race/Replay.h"
#include "race/ReplayArchive.h"

#include <memory>
#include <string>

#include <cstdint>

class Universe;

// One race's time attack: the best run on its field (splits and ghost for
// the world), this run's path, and at the finish the record on disk.
class RaceSession {
public:
    // The finish time of the replay raced against, or 0 without one that finished.
    int64_t RivalMs() const;
    // A run from the board, verified, raced as the ghost from now on (also
    // when it comes during the race): the world and the end screen compare
    // with it as with a replay raced against. name is its player's.
    void RaceGhost(const ReplayFlight& flight, const std::string& name);
    // The name the end screen gives the run raced against ("" for a replay's).
    void SetRivalName(const std::string& name) { m_rivalName = name; }
    bool HasBoardGhost() const { return m_pboardGhost != nullptr; }
    // Reads the field's record and hands its splits (and, when the "Ghost"
    // setting is on, its path) to the world. With a rival run (a replay
    // raced against), the world and the end screen compare with that run
    // instead; the field's record is kept all the same.
    RaceSession(uint32_t seed, Universe* puniverse, const ReplayFlight* prival = nullptr);
    RaceSession(const RaceSession&) = delete;
    RaceSession& operator=(const RaceSession&) = delete;

    // Before each tick of the world during the race (paused or not): records
    // the step and the inputs in force; turnX and turnY are the turn demand
    // last handed to the world.
    void BeforeTick(uint64_t dtUs, float turnX, float turnY);
    // After each tick of the world: follows the ship for this run's ghost.
    void AfterTick();
    // The race is finished: offers the run to the records and fills in what
    // the end-of-race screen shows.
    RaceResult Finish();

    uint32_t GetSeed() const { return m_seed; }
    const FieldSettings& GetSettings() const { return m_settings; }
    // The field's par as the record had it at the start (or since reloaded).
    const FieldPar& GetPar() const { return m_par; }
    // Whether the par pilot should fly this field: it has no par and has
    // not been asked to during this race.
    // A custom field (hand-tuned settings, which no code carries) gets none.
    bool WantsPar() const;
    void SetParAsked() { m_fParAsked = true; }
    // The par the pilot has just found for this field, handed to the world.
    void ParFound(const FieldPar& par);
    // The code the pilot's copy of the game is given: the field and its density.
    std::string ParFieldCode() const;
    bool HasBest() const { return m_fHasBest; }
    const FieldRecord& GetBest() const { return m_best; }
    // The recording so far (complete once the race is finished).
    const Replay& GetRecording() const { return m_recorder.Recording(); }
    // Where this race's recording was saved, or "" (not finished, not saved).
    const std::string& GetSavedReplayPath() const { return m_savedReplayPath; }

private:
    uint32_t m_seed;
    Universe* m_puniverse;        // not owned: the game's world of this race
    const ReplayFlight* m_prival; // not owned: the run raced against, or null
    FieldSettings m_settings;
    RecordStore m_store;
    ReplayArchive m_archive;
    bool m_fHasBest;
    FieldRecord m_best;
    GhostPath m_path;
    bool m_fFinished;
    ReplayRecorder m_recorder;
    std::string m_savedReplayPath;
    FieldPar m_par;
    bool m_fParAsked = false;
    int m_ghostChoice = 0;                       // the "Ghost" setting when the race began
    std::unique_ptr<ReplayFlight> m_pboardGhost; // a board's run raced as the ghost, or null
    std::string m_rivalName;

    // The run compared with: the replay raced against, else the board's.
    const ReplayFlight* Rival() const { return m_prival != nullptr ? m_prival : m_pboardGhost.get(); }

    // Hands the par's splits, its path for the racing line and, when chosen,
    // its ghost to the world.
    void ApplyPar();

    bool RivalFinished() const;
};
