// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>

struct ParFlight;

// The exit status of `vortlane --par` when the pilot could not finish.
constexpr int kParExitNoPar = 3;

// Keeps what the pilot's flight came to in the field's record (the current
// field settings): its par, splits and path, or "no par".
bool StoreParInRecord(uint32_t seed, const ParFlight& flight);

// `vortlane --par CODE [--out FILE]`: flies the field with the par pilot,
// prints the par, writes the flight's recording to outPath (when given) and
// keeps the par in the field's record. 0 with a par, kParExitNoPar when the
// pilot could not finish, 1 when the recording could not be written.
int RunParCommand(uint32_t seed, const char* outPath, FILE* out);
