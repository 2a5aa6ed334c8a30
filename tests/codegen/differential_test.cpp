/*
 * Checks that GenerateCode produces exactly the same code as reference::GenerateCode. One test
 * builds 3000 random texts from kPieces under random formatting states and line-break options. The
 * other builds one text of about 150000 bytes with the effects turned on, so its code passes three
 * megabytes. Both use fixed seeds, so a failing input comes back on every run.
 */
#include <gtest/gtest.h>

#include <random>

#include "codegen/code_generator.h"
#include "reference_generator.h"

namespace zk {
namespace {

// Pieces include raw and malformed tags, the three line-break forms, doubled spaces, and
// multi-code-point characters: a combining accent, a skin-toned emoji, a joined family emoji and a
// flag pair.
const char* const kPieces[] = {"a",
                               "Z",
                               " ",
                               "  ",
                               "\r\n",
                               "\n",
                               "\r",
                               "<",
                               ">",
                               "<b>",
                               "</b>",
                               "<i>",
                               "<a href=\"u\">",
                               "</a>",
                               "<img src=\"p\">",
                               "<br>",
                               "<u>",
                               "é",
                               "e\u0301",
                               "👍🏽",
                               "👨‍👩‍👧",
                               "🇫🇷",
                               "€",
                               "中",
                               "<A>",
                               "a<",
                               "x y",
                               "&",
                               "\""};

// Random texts built from pieces that stress the tag copier, the pass-through characters
// and user-perceived characters, under random states.
TEST(GenerateCodeDifferential, agreesWithThePassByPassGenerator) {
    const auto& pieces = kPieces;
    std::mt19937 rng(12345);
    // Gives a value in 0..n-1.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Counts run from 0 to 39, so the empty text is also tried.
        const int count = pick(40);
        for (int k = 0; k < count; ++k)
            text += pieces[pick(std::size(pieces))];
        FormattingState st;
        st.GradientOn = static_cast<std::uint8_t>(pick(2));
        st.WavesOn = static_cast<std::uint8_t>(pick(2));
        st.WavesKind = static_cast<std::uint8_t>(pick(2));
        st.FontSizeIndex = static_cast<std::uint8_t>(pick(9));
        st.GradientSymmetry = static_cast<std::uint8_t>(pick(3));
        // Masking keeps only the 24 colour bits.
        st.GradientStartColor = static_cast<Color>(rng() & 0xFFFFFF);
        st.GradientEndColor = static_cast<Color>(rng() & 0xFFFFFF);
        st.ScrollingOn = static_cast<std::uint8_t>(pick(2));
        st.SignatureOn = static_cast<std::uint8_t>(pick(2));
        // The doubled space in the signature tests how spaces pass through the signature as well.
        st.SignatureText = pick(2) ? "Sig  n" : "";
        st.IgnoreTextTags = static_cast<std::uint8_t>(pick(2));
        st.Bold = static_cast<std::uint8_t>(pick(2));
        st.Alignment = static_cast<std::uint8_t>(pick(3));
        // A prefix is set in one round out of four.
        st.CodePrefix = pick(4) == 0 ? "<p>" : "";
        GeneratorOptions options;
        options.keepLineBreaks = pick(2) == 1;
        // The reference takes the line-break choice as a plain bool instead of an options struct.
        ASSERT_EQ(GenerateCode(text, st, options),
                  reference::GenerateCode(text, st, options.keepLineBreaks))
            << "text: " << text << " gradient " << int(st.GradientOn) << " waves "
            << int(st.WavesOn);
    }
}

// A text whose code runs to megabytes: the code grows a step at a time while the effects
// write it, the steps falling inside letters, tags and spaces alike.
TEST(GenerateCodeDifferential, longTextGrowsTheCodeAsItGoes) {
    // Mostly letters, each of which takes about fifty bytes of code, with the other pieces
    // now and then.
    const char* const letters[] = {"a", "Z", "é", "x", "e\u0301", " "};
    std::mt19937 rng(2024);
    std::string text;
    // A piece from kPieces is picked on about one draw in 64, when rng() % 64 is 0.
    while (text.size() < 150000)
        text += rng() % 64 != 0 ? letters[rng() % std::size(letters)]
                                : kPieces[rng() % std::size(kPieces)];
    FormattingState st;
    st.GradientOn = 1;
    st.WavesOn = 1;
    st.WavesKind = 1;
    st.ScrollingOn = 1;
    st.SignatureOn = 1;
    st.SignatureText = "Sig  n";
    const std::string code = GenerateCode(text, st);
    // 3 << 20 is 3 MiB.
    EXPECT_GT(code.size(), std::size_t{3} << 20);
    // EXPECT_TRUE is used instead of EXPECT_EQ so a failure does not print both multi-megabyte
    // strings.
    EXPECT_TRUE(code == reference::GenerateCode(text, st));
}

} // namespace
} // namespace zk
