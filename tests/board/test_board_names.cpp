// SPDX-License-Identifier: MIT
// The rules for players' names, tokens and escaping, without a server.
#include "board/BoardNames.h"
#include "board/BoardPages.h"
#include "board/BoardTokens.h"

#include <gtest/gtest.h>

namespace {

// Each test feeds literal text to a board function and checks the answer directly, so no server or
// database is involved. This helper folds a name to its key and turns a refusal into a string that
// starts with "refused: ", so when only one of two compared names is refused, the mismatch prints
// the reason.
std::string Key(const std::string& text)
{
    BoardName name;
    std::string reason;
    return BoardNameFromText(text, &name, &reason) ? name.key : "refused: " + reason;
}

} // namespace

TEST(BoardNames, TakesLettersAndDigitsOfAnyScript)
{
    // The last entry has 24 characters, the longest a name may be; the next test refuses 25. The
    // Devanagari word contains combining marks, which pass because they follow a letter.
    for (const char* text : {"Alice", "a", "Bobby -- Tables", "x.y_z-1", "Zoë", "山田太郎", "Ζήνων", "Владимир", "محمد",
                             "देवनागरी", "123456789012345678901234"}) {
        BoardName name;
        std::string reason;
        EXPECT_TRUE(BoardNameFromText(text, &name, &reason)) << text << ": " << reason;
        EXPECT_EQ(name.text, text);
    }
}

TEST(BoardNames, RefusesWhatCouldHideOrImitate)
{
    // The text is a std::string so that the NUL case can carry its length of 6; a plain C string
    // would end after "Al". Some literals are split because a hex escape swallows any hex digits
    // after it: "\xae" followed directly by "ecilA" would read the e as part of the escape.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"25 characters", "1234567890123456789012345"},
        {"markup", "<script>alert(1)</script>"},
        {"quotes and SQL", "Robert'); DROP TABLE players;--"},
        {"a leading space", " Alice"},
        {"a trailing space", "Alice "},
        {"two spaces", "Al  ice"},
        {"a tab", "Al\tice"},
        {"a newline", "Alice\n"},
        {"a no-break space", "Al\xc2\xa0ice"},
        {"a zero-width space", "Al\xe2\x80\x8bice"},
        {"a zero-width joiner", "Al\xe2\x80\x8dice"},
        {"a right-to-left override", "\xe2\x80\xae"
                                     "ecilA"},
        {"a left-to-right mark", "Alice\xe2\x80\x8e"},
        {"a soft hyphen", "Al\xc2\xadice"},
        {"a Cyrillic letter among Latin ones", "\xd0\x90lice"},
        {"digits of two systems", "a1\xd9\xa2"},
        {"a mark with nothing to sit on", "\xcc\x88"
                                          "a"},
        {"invalid UTF-8", "Al\xff"
                          "ice"},
        {"a NUL", std::string("Al\0ice", 6)},
        {"an emoji", "Alice\xf0\x9f\x98\x80"},
        {"a slash", "a/b"},
        {"a percent sign", "100%"},
    };
    for (const auto& c : cases) {
        BoardName name;
        std::string reason;
        EXPECT_FALSE(BoardNameFromText(c.text, &name, &reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

TEST(BoardNames, LookAlikesShareOneKey)
{
    // Case, the composed and decomposed forms, and confusable letters and digits.
    EXPECT_EQ(Key("Alice"), Key("aLICE"));
    EXPECT_EQ(Key("Alice"), Key("A1ice"));
    // The first name has the single code point U+00EB, the second a plain e followed by the
    // combining mark U+0308.
    EXPECT_EQ(Key("Zo\xc3\xab"), Key("Zoe\xcc\x88"));
    EXPECT_EQ(Key("Stra\xc3\x9f"
                  "e"),
              Key("STRASSE"));
    // Two letters match one here, so the folding cannot work purely character by character.
    EXPECT_EQ(Key("rn"), Key("m"));
    // A folding that was too eager would pass the checks above; these two keep different names,
    // and a name and its own prefix, apart.
    EXPECT_NE(Key("Alice"), Key("Alicia"));
    EXPECT_NE(Key("Bob"), Key("Bobby"));
}

TEST(BoardTokens, AreRandomHashedAndComparedWhole)
{
    std::string a, b;
    ASSERT_TRUE(NewBoardToken(&a));
    ASSERT_TRUE(NewBoardToken(&b));
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    const std::string hash = BoardTokenHash(a);
    EXPECT_EQ(hash.size(), kBoardTokenHashBytes);
    // If the hash held the token's first eight characters, keeping the hash would give away part
    // of the token.
    EXPECT_EQ(hash.find(a.substr(0, 8)), std::string::npos);
    // Hashing the same token again must give the same bytes, or a presented token could not be
    // matched with a kept hash.
    EXPECT_TRUE(BoardTokenHashesEqual(hash, BoardTokenHash(a)));
    EXPECT_FALSE(BoardTokenHashesEqual(hash, BoardTokenHash(b)));
    // The four are empty, 63 characters, 65 characters, and 64 characters with two that are not
    // hex digits. An empty result marks text that cannot be a token.
    for (const std::string& notToken : {std::string(), a.substr(1), a + "0", "zz" + a.substr(2)})
        EXPECT_TRUE(BoardTokenHash(notToken).empty()) << notToken;
}

TEST(BoardPages, EscapeEveryMarkupCharacter)
{
    EXPECT_EQ(HtmlEscape("<a href=\"x\" title='y'>&</a>"),
              "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;&lt;/a&gt;");
    BoardRow row;
    row.rank = 1;
    row.run = 7;
    row.name = "<img src=x onerror=alert(1)>";
    row.field = "0000-002T";
    row.ms = 61000;
    row.fReplay = true;
    BoardFieldInfo info;
    info.code = "0000-002T";
    const std::string html = FieldPageHtml(info, {row});
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
    // Inside the link the name is part of a URL path, so it is percent-encoded (< becomes %3C, a
    // space %20), while the visible text uses HTML entities.
    EXPECT_NE(html.find("href=\"/players/%3Cimg%20src%3Dx%20onerror%3Dalert%281%29%3E\""), std::string::npos);
    EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
}
