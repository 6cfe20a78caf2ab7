// SPDX-License-Identifier: MIT
#include "board/BoardNames.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>

#include <memory>

namespace {

// Turns the text a player typed into a BoardName, a normalized form to show and a key to compare,
// or refuses it with a reason. BoardNameFromText normalizes first, then checks the length, each
// character and the mix of scripts, and derives the key last. The script check and the key share
// one ICU checker, which SkeletonChecker builds on first use and keeps for the life of the
// process.
struct SpoofCheckerCloser {
    void operator()(USpoofChecker* pchecker) const { uspoof_close(pchecker); }
};

// A checker that only computes skeletons; ICU's checkers are safe to share
// between threads once built.
const USpoofChecker* SkeletonChecker()
{
    // Initialisation of a local static runs once, even when several threads arrive together. A
    // failure is kept as well: the pointer then stays null and later names are refused too.
    static std::unique_ptr<USpoofChecker, SpoofCheckerCloser> s_pchecker([] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* pchecker = uspoof_open(&status);
        if (U_FAILURE(status))
            return static_cast<USpoofChecker*>(nullptr);
        uspoof_setRestrictionLevel(pchecker, USPOOF_MODERATELY_RESTRICTIVE);
        // The restriction level set above takes effect through USPOOF_RESTRICTION_LEVEL in this
        // set of checks.
        uspoof_setChecks(pchecker, USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS, &status);
        return U_FAILURE(status) ? nullptr : pchecker;
    }());
    return s_pchecker.get();
}

bool IsAllowedSymbol(UChar32 c) { return c == ' ' || c == '.' || c == '_' || c == '-'; }

} // namespace

// On failure *pname is left untouched and *preason is set; on success *preason is left untouched.
bool BoardNameFromText(const std::string& utf8, BoardName* pname, std::string* preason)
{
    if (utf8.empty()) {
        *preason = "a name needs at least one character";
        return false;
    }
    // A cheap bound in bytes ahead of the Unicode work. It is looser than 24 characters of 4
    // bytes, because decomposed input may shrink when normalized.
    if (utf8.size() > 4 * 64) {
        *preason = "a name has at most 24 characters";
        return false;
    }
    // Invalid UTF-8 turns into U+FFFD, which is no letter and is refused below.
    const icu::UnicodeString raw = icu::UnicodeString::fromUTF8(utf8);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* pnfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        *preason = "names cannot be checked just now";
        return false;
    }
    const icu::UnicodeString name = pnfc->normalize(raw, status);
    if (U_FAILURE(status)) {
        *preason = "a name must be UTF-8 text";
        return false;
    }
    // Counts code points after normalization, so "e" followed by U+0301 is one character.
    const int cChars = name.countChar32();
    if (cChars < 1 || cChars > kBoardNameMaxChars) {
        *preason = "a name has 1 to 24 characters";
        return false;
    }
    // Zero is neither letter, digit nor mark, so a name that begins with a combining mark is
    // refused.
    UChar32 previous = 0;
    for (int32_t i = 0; i < name.length(); i = name.moveIndex32(i, 1)) {
        const UChar32 c = name.char32At(i);
        const int8_t category = u_charType(c);
        const bool fLetter = u_isalpha(c);
        const bool fDigit = category == U_DECIMAL_DIGIT_NUMBER;
        const bool fMark = category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK;
        // Category alone would let some invisible characters through: the Hangul filler U+3164 is
        // a letter and variation selectors are marks.
        if (u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
            category == U_CONTROL_CHAR || category == U_FORMAT_CHAR) {
            *preason = "a name cannot hold invisible, control or direction characters";
            return false;
        }
        // Marks may stack on one another, but the first must stand on a letter or a decimal digit,
        // not on a space or symbol.
        if (fMark &&
            !(u_isalpha(previous) || u_charType(previous) == U_DECIMAL_DIGIT_NUMBER ||
              u_charType(previous) == U_NON_SPACING_MARK || u_charType(previous) == U_COMBINING_SPACING_MARK)) {
            *preason = "a mark must follow a letter";
            return false;
        }
        if (!fLetter && !fDigit && !fMark && !IsAllowedSymbol(c)) {
            *preason = "a name holds letters, digits, spaces, '.', '_' and '-' only";
            return false;
        }
        if (c == ' ' && (i == 0 || previous == ' ')) {
            *preason = "a name cannot start with a space or hold two in a row";
            return false;
        }
        previous = c;
    }
    if (previous == ' ') {
        *preason = "a name cannot end with a space";
        return false;
    }

    const USpoofChecker* pchecker = SkeletonChecker();
    if (pchecker == nullptr) {
        *preason = "names cannot be checked just now";
        return false;
    }
    // Letters of scripts mixed the way no one writes (a Cyrillic letter in
    // a Latin name) are how one name imitates another.
    status = U_ZERO_ERROR;
    // The result is a bit set of the failed checks, with 0 for a pass; errors of ICU itself arrive
    // in status.
    const int32_t checks = uspoof_check2UnicodeString(pchecker, name, nullptr, &status);
    if (U_FAILURE(status) || checks != 0) {
        *preason = "a name cannot mix scripts or kinds of digits";
        return false;
    }
    // Folding before the skeleton makes "Ace" and "ACE" the same input, and so the same key.
    icu::UnicodeString folded = name;
    folded.foldCase();
    icu::UnicodeString skeleton;
    status = U_ZERO_ERROR;
    uspoof_getSkeletonUnicodeString(pchecker, 0, folded, skeleton, &status);
    if (U_FAILURE(status)) {
        *preason = "names cannot be checked just now";
        return false;
    }
    // The skeleton of a folded name may hold capitals again; fold once more.
    skeleton.foldCase();
    // Written only once all checks have passed. The clearing is needed because toUTF8String
    // appends.
    pname->text.clear();
    name.toUTF8String(pname->text);
    pname->key.clear();
    skeleton.toUTF8String(pname->key);
    return true;
}
