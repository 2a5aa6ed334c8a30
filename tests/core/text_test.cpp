/*
 * Checks the text helpers of core/text.h. They cover conversion between Windows-1252, UTF-8 and
 * UTF-32, the choice of encoding when a text file is read or written, and references for an HTML
 * page. The tests also check line ends, grapheme boundaries, ASCII-only case folding and trimming.
 */
#include <gtest/gtest.h>

#include "core/text.h"

namespace zk {
namespace {

// All 256 byte values must come back unchanged after a trip through UTF-8.
TEST(Text, windows1252RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1252ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8ToCp1252(utf8).value(), all);
    EXPECT_EQ(cp1252ToUtf8("\x80\x95\xE9"), "€•é");
}

// Plain ASCII and invalid UTF-8 are read as Windows-1252; only valid UTF-8 with a byte above 127
// is read as UTF-8.
TEST(Text, decodeTextFileChoosesUtf8OnlyWhenValidAndNotAscii) {
    const struct {
        const char* name;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"ascii", "abc\r\n", "abc\r\n"},
        {"utf-8", "caf\xC3\xA9 \xF0\x9F\x91\x8D", "café 👍"},
        {"windows-1252", "caf\xE9 \x80", "café €"},
        {"broken utf-8 is 1252", "\xC3\x28", "Ã("},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeTextFile(c.bytes), c.utf8) << c.name;
}

TEST(Text, encodeTextFileUsesUtf8OnlyWhenNeeded) {
    // Text that fits in Windows-1252 is written in it; anything outside it makes the whole file
    // UTF-8.
    EXPECT_EQ(encodeTextFile("café"), "caf\xE9");
    EXPECT_EQ(encodeTextFile("café 👍"), "café 👍");
    EXPECT_EQ(decodeTextFile(encodeTextFile("é👍\r\n")), "é👍\r\n");
    // In Windows-1252 these two characters are the bytes of "é" in UTF-8.
    EXPECT_EQ(encodeTextFile("Ã©"), "Ã©");
    EXPECT_EQ(decodeTextFile(encodeTextFile("Ã©")), "Ã©");
}

TEST(Text, encodeHtmlPageWritesReferencesOutside1252) {
    // 128077 is the code point of the emoji in decimal, written as a reference because it has no
    // Windows-1252 byte.
    EXPECT_EQ(encodeHtmlPage("é€👍"), "\xE9\x80&#128077;");
}

TEST(Text, normalizeLineEnds) {
    // LF followed by CR counts as two line ends, not one pair.
    EXPECT_EQ(normalizeLineEnds("a\nb\rc\r\nd\n\r"), "a\r\nb\r\nc\r\nd\r\n\r\n");
}

TEST(Text, invalidUtf8BecomesReplacementCharacters) {
    // The literal is split so that the hex escape cannot take the following b as one of its
    // digits.
    EXPECT_EQ(utf8ToU32("a\xFF"
                        "b"),
              U"a\uFFFDb");
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")); // an encoded surrogate
    EXPECT_EQ(u32ToUtf8(U"é👍"), "é👍");
}

// Boundaries are byte offsets into the UTF-8 text, with the text's length last.
TEST(Text, graphemeBoundariesKeepUserPerceivedCharactersWhole) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::size_t> starts;
    } cases[] = {
        {"latin", "aé b", {0, 1, 3, 4, 5}},
        {"cr lf apart", "a\r\nb", {0, 1, 2, 3, 4}},
        {"skin tone", "👍🏽x", {0, 8, 9}},
        {"combining", "e\u0301x", {0, 3, 4}},
        {"family", "👨‍👩‍👧", {0, 18}},
        {"cr lf apart with emoji", "👍\r\n", {0, 4, 5, 6}},
        {"empty", "", {0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(graphemeBoundaries(c.text), c.starts) << c.name;
}

} // namespace
} // namespace zk

// Names are compared as ASCII: only A..Z fold, so the bytes of an accented letter never
// match another letter's.
TEST(Text, equalsIgnoringAsciiCaseFoldsOnlyAToZ) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Content-Type", "content-TYPE", true},
        {"", "", true},
        {"abc", "abcd", false},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", false}, // "Été" / "été"
        {"[a]", "{A}", false},                             // '[' and '{' are 32 apart too
        {"@Z", "`z", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    // Only A to Z are changed; a byte above 127 is returned as it is.
    EXPECT_EQ(zk::lowerAscii('Q'), 'q');
    EXPECT_EQ(zk::lowerAscii('\xC3'), '\xC3');
}

TEST(Text, trimmedOfCutsOnlyTheGivenBlanksAtBothEnds) {
    // Trims only the characters named in the second argument.
    EXPECT_EQ(zk::trimmedOf(" \t a b \t", " \t"), "a b");
    EXPECT_EQ(zk::trimmedOf("\r\n x\n", " \t"), "\r\n x\n"); // only the blanks asked for
    EXPECT_EQ(zk::trimmedOf(" \t ", " \t"), "");
    EXPECT_EQ(zk::trimmedOf("", " "), "");
    EXPECT_EQ(zk::trimmedOf("x", " "), "x");
}
