// SPDX-License-Identifier: MIT
#pragma once

#include "pilot/ReplayDriver.h"

#include <string>

// A verified flight as a checking copy of the game hands it back: the
// result, the clock at each gate and the ghost's path. The field is not
// in it: the caller knows which recording it gave to be checked.
std::string FlightToText(const ReplayFlight& flight);
// False for text that is not a whole flight (a cut-off file, a hostile
// one): nothing half-read is used.
bool FlightFromText(const std::string& text, ReplayFlight* pflight);
