#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "codegen/colour_space.h"
#include "codegen/string_utils.h"

namespace zk {
namespace {

struct PublishedCase {
    Color color;
    double L, a, b;
};

// The OKLab figures its author published for the sRGB primaries and white.
TEST(ColourSpace, okLabMatchesThePublishedFigures) {
    const PublishedCase cases[] = {
        {0x0000FF, 0.628, 0.225, 0.126},   // red
        {0x00FF00, 0.866, -0.234, 0.179},  // green
        {0xFF0000, 0.452, -0.032, -0.312}, // blue
        {0xFFFFFF, 1.000, 0.000, 0.000},   // white
        {0x000000, 0.000, 0.000, 0.000},   // black
    };
    for (const auto& c : cases) {
        const OkLab lab = OkLabOf(c.color);
        EXPECT_NEAR(lab.L, c.L, 0.0005) << ColorToHtml(c.color);
        EXPECT_NEAR(lab.a, c.a, 0.0005) << ColorToHtml(c.color);
        EXPECT_NEAR(lab.b, c.b, 0.0005) << ColorToHtml(c.color);
    }
}

TEST(ColourSpace, everyColourOfASixteenStepCubeComesBackExactly) {
    int checked = 0;
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17) {
                const Color c = r | g << 8 | b << 16;
                ASSERT_EQ(ColorToHtml(ColorOfOkLab(OkLabOf(c))), ColorToHtml(c));
                ++checked;
            }
    EXPECT_EQ(checked, 4096);
}

double encodeSrgb(double x) {
    return x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
}

// The tables that spare a power per channel give what the curve itself gives, rounded to
// nearest, over the whole range and at its ends.
TEST(ColourSpace, channelsAreRoundedToNearestOnTheSrgbCurve) {
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(ChannelOfLinear(LinearOfChannel(v)), v);
    for (int k = 0; k <= 200000; ++k) {
        const double x = k / 200000.0;
        const double exact = encodeSrgb(x) * 255;
        if (std::abs(exact - std::floor(exact) - 0.5) < 1e-9)
            continue; // a tie: either neighbour is nearest
        ASSERT_EQ(ChannelOfLinear(x), static_cast<int>(std::lround(exact))) << x;
    }
    EXPECT_EQ(ChannelOfLinear(-0.5), 0);
    EXPECT_EQ(ChannelOfLinear(1.5), 255);
    EXPECT_EQ(ChannelOfLinear(std::nan("")), 0);
}

TEST(ColourSpace, polarFormTurnsBackIntoTheSameColour) {
    const OkLch red = OkLchOf(OkLabOf(0x0000FF));
    EXPECT_NEAR(red.C, 0.258, 0.0005);
    EXPECT_NEAR(red.h, 29.23, 0.01);
    const OkLch blue = OkLchOf(OkLabOf(0xFF0000));
    EXPECT_NEAR(blue.h, 264.05, 0.01); // negative angles are turned into 0..360
    for (Color c : {0x0000FF, 0xFF0000, 0x00FF00, 0x123456, 0x808080})
        EXPECT_EQ(ColorOfOkLab(OkLabOf(OkLchOf(OkLabOf(c)))), c) << ColorToHtml(c);
}

// A colour beyond sRGB is mapped as CSS Color 4 maps it (the colour library culori's
// toGamut('rgb', 'oklch') gives these, as #RRGGBB): chroma lowered, lightness and hue kept,
// until the colour cut into the gamut is within a just noticeable difference of it.
TEST(ColourSpace, outOfGamutColoursAreMappedAsCssDoes) {
    struct Case {
        double L;
        int hue;
        std::uint32_t html;
    };
    const Case cases[] = {
        {0.3, 0, 0x5E002B},   {0.3, 45, 0x571000},  {0.3, 90, 0x3D2B00},  {0.3, 135, 0x0E3900},
        {0.3, 180, 0x00392F}, {0.3, 225, 0x00354B}, {0.3, 270, 0x180098}, {0.3, 315, 0x4B0066},
        {0.5, 0, 0xBB005E},   {0.5, 45, 0xAC3600},  {0.5, 90, 0x7E5E00},  {0.5, 135, 0x307600},
        {0.5, 180, 0x007766}, {0.5, 225, 0x006F95}, {0.5, 270, 0x3425FF}, {0.5, 315, 0x9900C8},
        {0.7, 0, 0xFF4698},   {0.7, 45, 0xFF6100},  {0.7, 90, 0xC59800},  {0.7, 135, 0x55BB00},
        {0.7, 180, 0x00BBA2}, {0.7, 225, 0x00B0E6}, {0.7, 270, 0x7494FF}, {0.7, 315, 0xDA55FF},
        {0.9, 0, 0xFFC8DC},   {0.9, 45, 0xFFCEB2},  {0.9, 90, 0xFFD71C},  {0.9, 135, 0x81FF00},
        {0.9, 180, 0x00FFE3}, {0.9, 225, 0x97ECFF}, {0.9, 270, 0xCCDDFF}, {0.9, 315, 0xF8CAFF}};
    for (const Case& c : cases) {
        const OkLch wanted{c.L, 0.4, static_cast<double>(c.hue)};
        ASSERT_FALSE(InSrgbGamut(LinearOfOkLab(OkLabOf(wanted))));
        const auto got = static_cast<std::uint32_t>(
            std::stoul(ColorToHtml(ColorOfOkLab(OkLabOf(wanted))), nullptr, 16));
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_LE(std::abs(static_cast<int>((got >> shift) & 0xFF) -
                               static_cast<int>((c.html >> shift) & 0xFF)),
                      1)
                << c.L << " " << c.hue << " " << ColorToHtml(ColorOfOkLab(OkLabOf(wanted)));
    }
    // Blue mixed with a little white leaves sRGB: it stays next to blue, not a duller blue.
    EXPECT_EQ(
        ColorToHtml(ColorOfOkLab({0.4525622529910659, -0.03242448570616233, -0.3112163256718944})),
        "0002FF");
}

TEST(ColourSpace, lightnessBeyondBlackOrWhiteIsCut) {
    EXPECT_EQ(ColorOfOkLab({-0.2, 0.1, 0.1}), 0x000000);
    EXPECT_EQ(ColorOfOkLab({0, 0, 0}), 0x000000);
    EXPECT_EQ(ColorOfOkLab({1, 0, 0}), 0xFFFFFF);
    EXPECT_EQ(ColorOfOkLab({1.3, -0.2, 0}), 0xFFFFFF);
    EXPECT_EQ(ColorOfOkLab({std::nan(""), 0, 0}), 0x000000);
    // A chroma that is not a number leaves the grey of that lightness.
    const Color grey = ColorOfOkLab({0.6, std::nan(""), 0});
    EXPECT_EQ(grey, ColorOfOkLab({0.6, 0, 0}));
}

} // namespace
} // namespace zk
