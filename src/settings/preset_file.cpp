/*
 * Reads and writes a preset: eight formatting values of a FormattingState, one decimal number per
 * line, in the order of the kLines table. Each table entry holds a pointer to member, either to a
 * byte field or to the colour field, and both ParsePreset and FormatPreset walk that one table, so
 * reading and writing keep the same order. Loading bounds the read with readOrdinaryFile, decodes
 * the text and parses it with a ValueReader. Saving formats the text and passes it to
 * writeFileAtomically.
 */
#include "settings/preset_file.h"

#include <cstdint>

#include "core/ordinary_file.h"
#include "core/text.h"
#include "settings/value_reader.h"

namespace zk {
namespace {

// The lines in file order: a byte of the state, or the colour for the one signed line.
struct PresetLine {
    // Exactly one of byte and color is set in each entry; the loops test color first and otherwise
    // use byte.
    std::uint8_t FormattingState::*byte;
    Color FormattingState::*color;
};

// Entry order is line order, so moving an entry changes how files already written are read. The
// array is sized by kPresetLineCount, so a ninth initializer does not compile.
const PresetLine kLines[kPresetLineCount] = {
    {&FormattingState::FontFaceIndex, nullptr}, {&FormattingState::FontSizeIndex, nullptr},
    {nullptr, &FormattingState::FontColor},     {&FormattingState::Alignment, nullptr},
    {&FormattingState::Bold, nullptr},          {&FormattingState::Italic, nullptr},
    {&FormattingState::Underline, nullptr},     {&FormattingState::StrikeOut, nullptr},
};

} // namespace

std::string presetFileName(int slot) {
    return "ZelkoHTML" + std::to_string(slot) + ".cfg";
}

LoadResult ParsePreset(std::string_view bytes, FormattingState& fmt) {
    const std::string text = decodeTextFile(bytes);
    ValueReader reader(text);
    for (const PresetLine& line : kLines) {
        std::int64_t value = 0;
        if (!reader.readNumber(value))
            return {LoadResult::InvalidNumber, reader.numberLine()};
        // The reader keeps values within the signed 32-bit range.
        if (line.color)
            fmt.*line.color = static_cast<Color>(value);
        else
            fmt.*line.byte = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFFu);
    }
    return {};
}

LoadResult LoadPresetFile(const std::string& path, FormattingState& fmt) {
    // TooBig is tested before ok() so an oversized file is reported on its own; every other failed
    // read becomes Missing.
    const ReadResult read = readOrdinaryFile(path, kPresetSizeLimit);
    if (read.status == ReadStatus::TooBig)
        return {LoadResult::TooBig, 0};
    if (!read.ok())
        return {LoadResult::Missing, 0};
    return ParsePreset(read.bytes, fmt);
}

std::string FormatPreset(const FormattingState& fmt) {
    std::string text;
    for (const PresetLine& line : kLines) {
        // The byte is widened to unsigned so each line holds its value from 0 to 255 in decimal.
        text += line.color ? std::to_string(fmt.*line.color)
                           : std::to_string(static_cast<unsigned>(fmt.*line.byte));
        text += "\r\n";
    }
    return text;
}

WriteResult SavePresetFile(const std::string& path, const FormattingState& fmt) {
    return writeFileAtomically(path, FormatPreset(fmt));
}

} // namespace zk
