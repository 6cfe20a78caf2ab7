// SPDX-License-Identifier: MIT
#pragma once

// The race rules version that recordings and records carry. It changes only
// when the same inputs would fly differently: the field generator, the
// field or course rules, the flight, the collision foresight or the
// recording format. A release that changes none of these keeps it, so
// replays, records and ghosts outlive releases; the release number in a
// file is for information only.
//
// 1: fields drawn from the C library's rand() (files without a rules line)
// 2: fields drawn from the game's own generator (docs/field-generator.md)
constexpr int kRaceRulesVersion = 2;
// What a file that names no rules version was made under.
constexpr int kRaceRulesUnnamed = 1;
