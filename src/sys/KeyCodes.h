// SPDX-License-Identifier: MIT
#pragma once

// The key characters the game receives for keys that type no text. Keys that
// type text arrive as their own character; the rest use control characters or
// the private-use block from 0xF700, which no font draws, so a stored binding
// or a shown text never mixes up a key with a letter. Settings store these
// codes, so they never change.
namespace KeyCode {
inline constexpr unsigned short kEnter = 0x03; // the keypad's Enter
inline constexpr unsigned short kTab = 0x09;
inline constexpr unsigned short kReturn = 0x0D;
inline constexpr unsigned short kBackTab = 0x19; // Tab with Shift
inline constexpr unsigned short kEscape = 0x1B;
inline constexpr unsigned short kSpace = 0x20;
inline constexpr unsigned short kBackspace = 0x7F; // arrives as the DEL control character

inline constexpr unsigned short kUpArrow = 0xF700;
inline constexpr unsigned short kDownArrow = 0xF701;
inline constexpr unsigned short kLeftArrow = 0xF702;
inline constexpr unsigned short kRightArrow = 0xF703;
inline constexpr unsigned short kF1 = 0xF704;
inline constexpr unsigned short kF2 = 0xF705;
inline constexpr unsigned short kF3 = 0xF706;
inline constexpr unsigned short kF4 = 0xF707;
inline constexpr unsigned short kF5 = 0xF708;
inline constexpr unsigned short kF6 = 0xF709;
inline constexpr unsigned short kF7 = 0xF70A;
inline constexpr unsigned short kF8 = 0xF70B;
inline constexpr unsigned short kF9 = 0xF70C;
inline constexpr unsigned short kF10 = 0xF70D;
inline constexpr unsigned short kF11 = 0xF70E;
inline constexpr unsigned short kF12 = 0xF70F;
inline constexpr unsigned short kF13 = 0xF710;
inline constexpr unsigned short kF14 = 0xF711;
inline constexpr unsigned short kF15 = 0xF712;
inline constexpr unsigned short kInsert = 0xF727;
inline constexpr unsigned short kDelete = 0xF728;
inline constexpr unsigned short kHome = 0xF729;
inline constexpr unsigned short kBegin = 0xF72A;
inline constexpr unsigned short kEnd = 0xF72B;
inline constexpr unsigned short kPageUp = 0xF72C;
inline constexpr unsigned short kPageDown = 0xF72D;
inline constexpr unsigned short kPrintScreen = 0xF72E;
inline constexpr unsigned short kScrollLock = 0xF72F;
inline constexpr unsigned short kPause = 0xF730;
inline constexpr unsigned short kSysReq = 0xF731;
inline constexpr unsigned short kBreak = 0xF732;
inline constexpr unsigned short kReset = 0xF733;
inline constexpr unsigned short kStop = 0xF734;
inline constexpr unsigned short kMenu = 0xF735;
inline constexpr unsigned short kUser = 0xF736;
inline constexpr unsigned short kSystem = 0xF737;
inline constexpr unsigned short kPrint = 0xF738;
inline constexpr unsigned short kClearLine = 0xF739; // Num Lock
inline constexpr unsigned short kClearDisplay = 0xF73A;
inline constexpr unsigned short kInsertLine = 0xF73B;
inline constexpr unsigned short kDeleteLine = 0xF73C;
inline constexpr unsigned short kInsertChar = 0xF73D;
inline constexpr unsigned short kDeleteChar = 0xF73E;
inline constexpr unsigned short kPrev = 0xF73F;
inline constexpr unsigned short kHelp = 0xF746;

// The whole block reserved for keys that type no text.
inline constexpr unsigned kFunctionKeyFirst = 0xF700;
inline constexpr unsigned kFunctionKeyLast = 0xF8FF;

constexpr bool IsFunctionKeyCode(unsigned code) { return code >= kFunctionKeyFirst && code <= kFunctionKeyLast; }
} // namespace KeyCode
