// The generator's options: the choices kept beside the formatting state (in the options
// file), which keeps its shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "codegen/gradient_sources.h"

namespace zk {

// How the code is written. The numbers are those of the options file.
enum class OutputFormat : std::uint8_t {
    ClassicHtml = 0, // "HTML classique": the fragment as it has always been written
    Html5 = 1,       // "HTML5 (styles CSS)": spans with styles instead of font tags
    BbCode = 2,      // "BBCode": the tags of forums
};

// What the rest of the program knows of a format: a new format is a value above, a row
// here, and its writer with its row of kCodeWriters (src/codegen/code_formats.cpp), which
// the build holds to the same order.
struct OutputFormatInfo final {
    OutputFormat id;
    const char* cliName; // the value of zelkohtml-gen --format
    const char* cliHint; // what zelkohtml-gen --help says of it
    const char* caption; // its item in "Format du code" (UTF-8)
    // The format a browser shows it as: itself when it is HTML; the preview, the page
    // saved as HTML and the formatted text copied are written in it.
    OutputFormat shownAs;
};

// One row per format, in the order of their numbers.
inline constexpr OutputFormatInfo kOutputFormats[] = {
    {OutputFormat::ClassicHtml, "html", "classic HTML, the default", "HTML classique",
     OutputFormat::ClassicHtml},
    {OutputFormat::Html5, "css", "HTML5 with styles", "HTML5 (styles CSS)", OutputFormat::Html5},
    {OutputFormat::BbCode, "bbcode", "the tags of forums; no marquee", "BBCode",
     OutputFormat::Html5},
};
inline constexpr std::size_t kOutputFormatCount = std::size(kOutputFormats);

constexpr bool formatsInOrder() {
    for (std::size_t i = 0; i < kOutputFormatCount; ++i) {
        if (static_cast<std::size_t>(kOutputFormats[i].id) != i)
            return false;
    }
    return true;
}
static_assert(formatsInOrder(), "kOutputFormats holds the formats in the order of their numbers");

// The row of a format; a number past the table gives the last row.
constexpr const OutputFormatInfo& outputFormatInfo(OutputFormat format) {
    const auto n = static_cast<std::size_t>(format);
    return kOutputFormats[n < kOutputFormatCount ? n : kOutputFormatCount - 1];
}

// The generator's choices: those kept beside the formatting state, which keeps its shape,
// and how the caller wants this one fragment.
struct GeneratorOptions final {
    OutputFormat format = OutputFormat::ClassicHtml;
    // "Code compact": neighbouring letters with the same colour (and the same wave) share
    // one tag, the spaces between them included.
    bool compact = false;
    // BBCode sizes written 50 to 200 (per cent) instead of 1 to 7.
    bool percentSizes = false;
    // Where the gradient's colours come from, and how they are mixed.
    GradientOptions gradient = {};
    // The text's line breaks stay as they are instead of becoming "<br>" (the code view
    // shows the code so); not kept in the options file.
    bool keepLineBreaks = false;

    // The classic fragment, written on the generator's fast path.
    bool classic() const { return format == OutputFormat::ClassicHtml && !compact; }
};

} // namespace zk
