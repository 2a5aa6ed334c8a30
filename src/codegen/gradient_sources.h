// Where the gradient's colours come from: the classic two colours stepped along the
// positions of the text, and the sources spread over the letters that get a colour tag.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "codegen/colour_space.h"
#include "codegen/formatting_state.h"

namespace zk {

enum class GradientType : std::uint8_t {
    TwoColours = 0,  // "Deux couleurs": the start and end colours of the formatting state
    Multicolour = 1, // "Multicolore": the stops, evenly spaced
    Rainbow = 2,     // "Arc-en-ciel": round the hue circle
};

enum class GradientBlend : std::uint8_t {
    Rgb = 0,   // "RVB classique": channel by channel
    OkLab = 1, // "Perceptuel (OKLab)"
};

inline constexpr std::size_t kMinGradientStops = 2;
inline constexpr std::size_t kMaxGradientStops = 8;
inline constexpr int kMaxRainbowDegrees = 360;
// The rainbow's lightness and chroma in OKLCh: bright colours that still read on white.
inline constexpr double kRainbowLightness = 0.7;
inline constexpr double kRainbowChroma = 0.2;

// Red, yellow, green, blue (0x00BBGGRR).
inline constexpr std::array<Color, 4> kDefaultGradientStops = {0x0000FF, 0x00FFFF, 0x00FF00,
                                                               0xFF0000};

// The first colours of a row of at most kMaxGradientStops, the others black.
template <std::size_t N>
constexpr std::array<Color, kMaxGradientStops>
GradientStopRow(const std::array<Color, N>& colours) {
    static_assert(N <= kMaxGradientStops);
    std::array<Color, kMaxGradientStops> row{};
    for (std::size_t k = 0; k < N; ++k)
        row[k] = colours[k];
    return row;
}

// The gradient's choices kept beside the formatting state (a literal type, so that options
// holding it can be constants). The symmetry and the two colours of "Deux couleurs" stay in
// the formatting state.
struct GradientOptions final {
    GradientType type = GradientType::TwoColours;
    GradientBlend blend = GradientBlend::Rgb;
    // The colours of "Multicolore": the first stopCount of stops.
    std::array<Color, kMaxGradientStops> stops = GradientStopRow(kDefaultGradientStops);
    std::size_t stopCount = kDefaultGradientStops.size();
    int rainbowStart = 0;                 // degrees of OKLCh hue, 0..360
    int rainbowSpan = kMaxRainbowDegrees; // degrees, 0..360

    // The colours of "Multicolore", at most kMaxGradientStops of them.
    void setStops(const std::vector<Color>& colours) {
        stopCount = std::min(colours.size(), kMaxGradientStops);
        std::copy_n(colours.begin(), stopCount, stops.begin());
    }
    // The colours are spread over the letters that get a colour tag, whose number the
    // caller must then give.
    bool countsLetters() const { return type != GradientType::TwoColours; }
};

// The classic gradient's colours along a text of a given length in characters.
class GradientSteps final {
public:
    GradientSteps(const FormattingState& state, std::uint64_t length);
    // Colour of position p (1-based).
    Color colorAt(std::uint64_t p) const;

private:
    // Channel k at distance t from the start, truncated (not yet cut to a byte).
    std::int64_t channelAt(int k, std::uint64_t t) const;

    long double start_[3] = {};
    long double step_[3] = {};
    std::uint64_t length_ = 0;
    std::uint64_t half_ = 0; // (length + 1) div 2
    bool symmetric_ = false;
    // A channel is monotonic in t and takes few values, so the run of t around the last
    // one asked for, where the channel keeps its value, is remembered.
    struct Run {
        std::uint64_t first = 1;
        std::uint64_t last = 0;
        std::int64_t value = 0;
    };
    mutable Run runs_[3];
    // Where all three runs overlap the colour is known without looking at each channel.
    mutable std::uint64_t colorFirst_ = 1;
    mutable std::uint64_t colorLast_ = 0;
    mutable Color color_ = 0;
};

// The colour at a hue (tenths of a degree; taken round the circle) of the rainbow: fixed
// lightness and chroma in OKLCh, mapped into sRGB (MapIntoSrgb) where it would leave it.
Color RainbowColour(int tenthsOfDegree);

// The colours of the mixes between two colours as a path of straight pieces in 8-bit units,
// rounded to nearest. Channel by channel the path is one piece, exact. In OKLab, mapped into
// sRGB, a piece is split until its middle is within a quarter of a unit of the exact colour
// there, so that a letter anywhere on it is within a unit of its exact colour: mapping a
// colour into sRGB takes a search, too slow for every letter of a long text.
class MixPath final {
public:
    MixPath(Color from, Color to, bool okLab);
    // The colour f of the way (0..1); sets [lo, hi] to the part of the way around f where
    // the colour is the same (f itself when that is not known).
    Color at(double f, double& lo, double& hi);

private:
    struct Node {
        double f = 0;
        double v[3] = {};
    };
    Node exact(double f) const;
    void split(const Node& left, const Node& right, int depth);

    OkLab from_;
    OkLab to_;
    std::vector<Node> nodes_;
    std::size_t piece_ = 0; // the piece of the last colour asked for: letters come in order
};

// The colour of each letter that gets a colour tag, asked for in the order of the text,
// whichever source the options choose: the generator's loop does not care which.
// "Deux couleurs" keeps the classic positions, mixed channel by channel or in OKLab; the
// other types spread their colours over the letters that get a colour tag, so that the
// first has the first colour and the last the last (the first again when symmetric; a
// rainbow of a full turn stops a step short of its start, which the next step would repeat).
class LetterColours final {
public:
    // length: characters in the text; letters: those of them that get a colour tag (only
    // read when options.countsLetters()).
    LetterColours(const FormattingState& state, const GradientOptions& options,
                  std::uint64_t length, std::uint64_t letters);
    LetterColours(const LetterColours&) = delete;
    LetterColours& operator=(const LetterColours&) = delete;
    ~LetterColours();

    // Colour of the next letter that gets a colour tag, which is at position p (1-based).
    Color next(std::uint64_t p) {
        if (kind_ == Kind::Classic)
            return steps_.colorAt(p);
        const double where = std::min(static_cast<double>(place(p)) * step_, last_);
        if (kind_ == Kind::Rainbow) {
            const auto tenths = static_cast<int>(where + 0.5);
            if (tenths != runTenths_) {
                runTenths_ = tenths;
                runColour_ = RainbowColour(rainbowStart_ + tenths);
            }
            return runColour_;
        }
        if (where > runLow_ && where < runHigh_)
            return runColour_;
        return along(where);
    }

private:
    enum class Kind : std::uint8_t {
        Classic,   // two colours channel by channel: the classic gradient
        Positions, // two colours in OKLab at the classic positions
        Letters,   // the stops spread over the letters
        Rainbow,   // the hue spread over the letters
    };
    // Positions, or letters, from the start colour of the letter at position p.
    std::uint64_t place(std::uint64_t p) {
        if (kind_ == Kind::Positions)
            return symmetric_ && p > (length_ + 1) / 2 ? length_ - p : p - 1;
        const std::uint64_t k = std::min(index_++, lastPlace_);
        return symmetric_ ? std::min(k, lastPlace_ - k) : k;
    }
    // The colour at a place along the stops (0 the first, 1 the second...).
    Color along(double where);

    Kind kind_ = Kind::Classic;
    GradientSteps steps_;
    bool symmetric_ = false;
    bool okLab_ = false;
    std::uint64_t length_ = 0;    // characters in the text
    std::uint64_t index_ = 0;     // the letters given one so far
    std::uint64_t lastPlace_ = 0; // of the last letter (the letters)
    double step_ = 0;             // stops per position or per letter; tenths of a degree
    double last_ = 0;             // the last stop, or the end of the rainbow's span
    std::vector<Color> stops_;
    std::vector<std::unique_ptr<MixPath>> paths_; // between each stop and the next, made once
    int rainbowStart_ = 0;                        // tenths of a degree
    // Neighbouring letters mostly share a colour: the last one, the hue it was for, and the
    // places along the stops where it stays the same.
    Color runColour_ = 0;
    int runTenths_ = -1;
    double runLow_ = 0;
    double runHigh_ = -1;
};

// The colours the generator gives a text of `count` letters in a row that each get a colour
// tag: what a swatch of the gradient shows, worked out by the same sources.
std::vector<Color> GradientRow(const FormattingState& state, const GradientOptions& options,
                               std::size_t count);

} // namespace zk
