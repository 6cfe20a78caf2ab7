// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>

struct ParFlight;

// The exit status of `vortlane --par` when the pilot could not finish.
constexpr int kParExitNoPar = 3;

// Keeps what the pilot's flight came to in the field's record (the current
// field settings): its par, splits and path, or "no par". While another copy
// holds the record's lock it waits for it (half a minute at most, or until
// SIGINT or SIGTERM); false when it could not be written.
bool StoreParInRecord(uint32_t seed, const ParFlight& flight);

// `vortlane --par CODE [--out FILE]`: flies the field with the par pilot,
// prints the par on out, keeps it in the field's record and writes the
// flight's recording to outPath (when given; WriteCommandOutput) or says on
// err why not. 0 with a par, kParExitNoPar when the pilot could not finish,
// 1 when the recording could not be written, 128 + the signal's number when
// SIGINT or SIGTERM stopped it (then nothing is kept or written).
int RunParCommand(uint32_t seed, const char* outPath, FILE* out, FILE* err);
