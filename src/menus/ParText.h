// SPDX-License-Identifier: MIT
#pragma once

#include "race/RaceTime.h"

#include <cstdint>
#include <string>
#include <vector>

struct FieldPar;

// How the screens tell a field's par and medals.

// "Par 2:45.20   Gold 3:26.50   Silver 4:24.32   Bronze 8:15.60", or that
// the pilot is still flying the field, or that it has no par.
std::string ParMedalsLine(const FieldPar& par);
// "Field: CODE", and for a Daily Field its date as well.
std::string FieldCodeLine(uint32_t seed, const std::string& code);
// The card over the first seconds of a race: the field's code, its par and
// the medal times, and the time of the replay raced against (rivalMs > 0)
// with whose it is, when known.
std::vector<std::string> StartCardLines(uint32_t seed, const FieldPar& par, int64_t rivalMs = 0,
                                        const std::string& rivalName = std::string());
// The end of a race: the medal earned, or how far off the next one is.
std::string MedalResultLine(const RaceResult& result);
// "Best possible: 2:41.07", the sum of the field's best segments, or "".
std::string BestPossibleLine(const RaceResult& result);
