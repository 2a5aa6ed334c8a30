#include "codegen/gradient_sources.h"

#include <algorithm>
#include <cmath>

#include "codegen/string_utils.h"

namespace zk {
namespace {

constexpr int kRainbowTenths = 3600;

// Rounds to a 40-bit significand, nearest with ties to even.
long double roundTo40Bits(long double x) {
    if (x == 0 || !std::isfinite(x))
        return x;
    int e = 0;
    const long double m = std::frexp(x, &e);
    return std::ldexp(std::nearbyint(std::ldexp(m, 40)), e - 40);
}

} // namespace

GradientSteps::GradientSteps(const FormattingState& state, std::uint64_t length)
    : length_(length), half_((length + 1) / 2), symmetric_(state.GradientSymmetry == 2) {
    const auto from = static_cast<std::uint32_t>(ResolveColor(state.GradientStartColor));
    const auto to = static_cast<std::uint32_t>(ResolveColor(state.GradientEndColor));
    // A symmetry of 0 (an empty settings line) would divide by zero: it counts as plain.
    const long double m = state.GradientSymmetry == 0 ? 1.0L : state.GradientSymmetry;
    const long double steps = static_cast<long double>(length + 1) / m;
    for (int k = 0; k < 3; ++k) {
        const auto a = static_cast<long double>((from >> (8 * k)) & 0xFF);
        const auto b = static_cast<long double>((to >> (8 * k)) & 0xFF);
        start_[k] = a;
        step_[k] = roundTo40Bits((b - a) / steps);
    }
}

std::int64_t GradientSteps::channelAt(int k, std::uint64_t t) const {
    const long double v = start_[k] + step_[k] * static_cast<long double>(t);
    return static_cast<std::int64_t>(v);
}

Color GradientSteps::colorAt(std::uint64_t p) const {
    const std::uint64_t t = symmetric_ && p > half_ ? length_ - p : p - 1;
    if (t >= colorFirst_ && t <= colorLast_)
        return color_;
    std::uint32_t rgb = 0;
    for (int k = 0; k < 3; ++k) {
        Run& run = runs_[k];
        if (t < run.first || t > run.last) {
            // Find the run of t holding the same value by galloping then bisecting both ways.
            const std::int64_t value = channelAt(k, t);
            std::uint64_t good = t;
            std::uint64_t stride = 1;
            std::uint64_t bad = t;
            while (true) {
                if (length_ - good < stride) {
                    bad = length_ + 1;
                    break;
                }
                if (channelAt(k, good + stride) != value) {
                    bad = good + stride;
                    break;
                }
                good += stride;
                stride *= 2;
            }
            while (bad - good > 1) {
                const std::uint64_t mid = good + (bad - good) / 2;
                (channelAt(k, mid) == value ? good : bad) = mid;
            }
            run.last = good;
            good = t;
            stride = 1;
            while (true) {
                if (good < stride) {
                    bad = 0;
                    if (channelAt(k, 0) == value)
                        good = 0;
                    break;
                }
                if (channelAt(k, good - stride) != value) {
                    bad = good - stride;
                    break;
                }
                good -= stride;
                stride *= 2;
            }
            while (good > bad + 1) {
                const std::uint64_t mid = bad + (good - bad) / 2;
                (channelAt(k, mid) == value ? good : bad) = mid;
            }
            run.first = good;
            run.value = value;
        }
        rgb |= (static_cast<std::uint32_t>(run.value) & 0xFF) << (8 * k);
    }
    colorFirst_ = std::max({runs_[0].first, runs_[1].first, runs_[2].first});
    colorLast_ = std::min({runs_[0].last, runs_[1].last, runs_[2].last});
    color_ = static_cast<Color>(rgb);
    return color_;
}

Color RainbowColour(int tenths) {
    // Every hue the rainbow can take, worked out once: the lowering of the chroma takes a
    // search per colour, too slow to run for every letter of a long text.
    static const std::vector<Color> colours = [] {
        std::vector<Color> c(kRainbowTenths);
        for (int k = 0; k < kRainbowTenths; ++k)
            c[static_cast<std::size_t>(k)] =
                ColorOfOkLab(OkLabOf(OkLch{kRainbowLightness, kRainbowChroma, k / 10.0}));
        return c;
    }();
    const int k = ((tenths % kRainbowTenths) + kRainbowTenths) % kRainbowTenths;
    return colours[static_cast<std::size_t>(k)];
}

MixPath::MixPath(Color from, Color to, bool okLab) : from_(OkLabOf(from)), to_(OkLabOf(to)) {
    if (!okLab) {
        Node a{0, {}};
        Node b{1, {}};
        for (int ch = 0; ch < 3; ++ch) {
            a.v[ch] = static_cast<double>((static_cast<std::uint32_t>(from) >> (8 * ch)) & 0xFF);
            b.v[ch] = static_cast<double>((static_cast<std::uint32_t>(to) >> (8 * ch)) & 0xFF);
        }
        nodes_ = {a, b};
        return;
    }
    // Pieces of at most a sixteenth of the way to begin with, so that no turn of the path
    // hides between two points that happen to line up.
    constexpr int kFirstPieces = 16;
    Node left = exact(0);
    nodes_.push_back(left);
    for (int k = 1; k <= kFirstPieces; ++k) {
        const Node right = exact(static_cast<double>(k) / kFirstPieces);
        split(left, right, 0);
        left = right;
    }
}

MixPath::Node MixPath::exact(double f) const {
    const LinearRgb rgb =
        MapIntoSrgb({from_.L + (to_.L - from_.L) * f, from_.a + (to_.a - from_.a) * f,
                     from_.b + (to_.b - from_.b) * f});
    return {f, {EncodedChannel(rgb.r), EncodedChannel(rgb.g), EncodedChannel(rgb.b)}};
}

// Adds the nodes after left up to right, splitting the piece while its middle is too far
// from the straight line.
void MixPath::split(const Node& left, const Node& right, int depth) {
    constexpr double kTolerance = 0.25; // of a unit of 8 bits
    constexpr int kDeepest = 30;
    const Node middle = exact((left.f + right.f) / 2);
    bool straight = true;
    for (int ch = 0; ch < 3; ++ch)
        straight =
            straight && std::abs(middle.v[ch] - (left.v[ch] + right.v[ch]) / 2) <= kTolerance;
    if (straight || depth == kDeepest) {
        nodes_.push_back(middle);
        nodes_.push_back(right);
        return;
    }
    split(left, middle, depth + 1);
    split(middle, right, depth + 1);
}

Color MixPath::at(double f, double& lo, double& hi) {
    while (piece_ + 2 < nodes_.size() && f > nodes_[piece_ + 1].f)
        ++piece_;
    while (piece_ > 0 && f < nodes_[piece_].f)
        --piece_;
    const Node& a = nodes_[piece_];
    const Node& b = nodes_[piece_ + 1];
    const double width = b.f - a.f;
    const double t = width > 0 ? std::clamp((f - a.f) / width, 0.0, 1.0) : 0.0;
    // Along the piece each channel is straight: it keeps its rounded value between the
    // two places where it crosses the halves on either side.
    double tLow = 0;
    double tHigh = 1;
    std::uint32_t rgb = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const double dv = b.v[ch] - a.v[ch];
        const double v = a.v[ch] + dv * t;
        const int r = std::clamp(static_cast<int>(std::floor(v + 0.5)), 0, 255);
        rgb |= static_cast<std::uint32_t>(r) << (8 * ch);
        if (dv != 0) {
            double x = (r - 0.5 - a.v[ch]) / dv;
            double y = (r + 0.5 - a.v[ch]) / dv;
            if (x > y)
                std::swap(x, y);
            tLow = std::max(tLow, x);
            tHigh = std::min(tHigh, y);
        }
    }
    lo = tLow < t ? a.f + tLow * width : f;
    hi = tHigh > t ? a.f + tHigh * width : f;
    return static_cast<Color>(rgb);
}

LetterColours::LetterColours(const FormattingState& state, const GradientOptions& options,
                             std::uint64_t length, std::uint64_t letters)
    : steps_(state, length), symmetric_(state.GradientSymmetry == 2),
      okLab_(options.blend == GradientBlend::OkLab), length_(length) {
    lastPlace_ = letters == 0 ? 0 : letters - 1;
    const double ways = symmetric_ ? 2.0 : 1.0; // there, or there and back
    if (options.type == GradientType::Rainbow) {
        kind_ = Kind::Rainbow;
        rainbowStart_ = 10 * std::clamp(options.rainbowStart, 0, kMaxRainbowDegrees);
        const int span = std::clamp(options.rainbowSpan, 0, kMaxRainbowDegrees);
        last_ = 10.0 * span;
        // A full turn ends where it began: its last letter stops a step short, so that the
        // letters share the circle evenly and the first colour is not seen twice.
        const double steps =
            static_cast<double>(lastPlace_) + (span == kMaxRainbowDegrees ? ways : 0);
        if (steps > 0)
            step_ = ways * last_ / steps;
        return;
    }
    if (options.type == GradientType::Multicolour) {
        kind_ = Kind::Letters;
        const std::size_t count = std::min(options.stopCount, kMaxGradientStops);
        for (std::size_t k = 0; k < count; ++k)
            stops_.push_back(ResolveColor(options.stops[k]) & 0xFFFFFF);
        if (stops_.empty())
            stops_.assign(kDefaultGradientStops.begin(), kDefaultGradientStops.end());
        if (stops_.size() == 1)
            stops_.push_back(stops_.front());
    } else if (okLab_) {
        kind_ = Kind::Positions;
        stops_ = {ResolveColor(state.GradientStartColor) & 0xFFFFFF,
                  ResolveColor(state.GradientEndColor) & 0xFFFFFF};
    } else {
        return; // the classic gradient
    }
    last_ = static_cast<double>(stops_.size() - 1);
    paths_.resize(stops_.size() - 1);
    if (kind_ == Kind::Positions) {
        // As the classic gradient: a symmetry of 0 counts as plain, 2 goes twice as fast.
        const double m = state.GradientSymmetry == 0 ? 1.0 : state.GradientSymmetry;
        step_ = m / (static_cast<double>(length) + 1);
    } else if (letters > 1) {
        // Letter i of n at i / (n - 1) of the way; symmetric, there and back.
        step_ = ways * last_ / static_cast<double>(letters - 1);
    }
}

LetterColours::~LetterColours() = default;

Color LetterColours::along(double where) {
    const auto gaps = stops_.size() - 1;
    const std::size_t s = std::min(static_cast<std::size_t>(where), gaps - 1);
    auto& path = paths_[s];
    if (!path)
        path = std::make_unique<MixPath>(stops_[s], stops_[s + 1], okLab_);
    double lo = 0;
    double hi = 0;
    runColour_ = path->at(where - static_cast<double>(s), lo, hi);
    // The run never reaches a stop, whose colour is exact.
    runLow_ = static_cast<double>(s) + lo;
    runHigh_ = std::min(static_cast<double>(s) + hi, static_cast<double>(s + 1));
    return runColour_;
}

std::vector<Color> GradientRow(const FormattingState& state, const GradientOptions& options,
                               std::size_t count) {
    LetterColours colours(state, options, count, count);
    std::vector<Color> row;
    row.reserve(count);
    for (std::size_t p = 1; p <= count; ++p)
        row.push_back(colours.next(p));
    return row;
}

} // namespace zk
