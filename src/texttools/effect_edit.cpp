/*
 * Applies an effect to a selection or to the whole text and splices the result back into the text.
 * It also maps caret positions to byte offsets. Mirroring a selection and counting caret positions
 * both walk caretUnits, where each CR LF pair is one unit, so the two agree on what a character
 * is.
 */
#include "texttools/effect_edit.h"

#include <algorithm>
#include <vector>

#include "core/text.h"
#include "texttools/effect_characters.h"

namespace zk {
namespace {

// The characters of text with every CR LF pair joined into one unit.
std::vector<std::string_view> caretUnits(std::string_view text) {
    const std::vector<std::string_view> chars = effects::splitCharacters(text);
    std::vector<std::string_view> units;
    units.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Joining the pair keeps the CR before the LF when the units are reversed.
        if (chars[i] == "\r" && i + 1 < chars.size() && chars[i + 1] == "\n") {
            // The two views are adjacent in text.
            units.emplace_back(chars[i].data(), 2);
            ++i;
        } else {
            units.push_back(chars[i]);
        }
    }
    return units;
}

} // namespace

std::string mirrorSelectionKeepingLineBreaks(std::string_view target) {
    const std::vector<std::string_view> units = caretUnits(target);
    std::string out;
    out.reserve(target.size());
    for (auto it = units.rbegin(); it != units.rend(); ++it)
        out.append(*it);
    return out;
}

std::optional<EffectEdit> applyTextEffectInPlace(int number, std::string_view text,
                                                 std::size_t selStart, std::size_t selLength,
                                                 EffectRandom& random) {
    if (!textEffectInfo(number))
        return std::nullopt;
    // An out-of-range selection is clamped: in a 10-byte text, start 12 and length 5 become start
    // 10 and length 0.
    selStart = std::min(selStart, text.size());
    selLength = std::min(selLength, text.size() - selStart);
    const std::string_view selected = text.substr(selStart, selLength);

    EffectEdit edit;
    edit.target = effectTargetFor(selected);
    // For the whole text, the result replaces everything, so start stays 0.
    if (edit.target == EffectTarget::WholeText) {
        edit.text = *applyTextEffect(number, text, EffectTarget::WholeText, random);
        edit.length = edit.text.size();
        return edit;
    }
    // Mirror uses the selection mirroring that keeps line breaks whole; every other effect gets
    // the selection and its target.
    const std::string result = number == static_cast<int>(TextEffect::Mirror)
                                   ? mirrorSelectionKeepingLineBreaks(selected)
                                   : *applyTextEffect(number, selected, edit.target, random);
    edit.text.reserve(text.size() - selLength + result.size());
    edit.text.append(text.substr(0, selStart));
    edit.text.append(result);
    edit.text.append(text.substr(selStart + selLength));
    edit.start = selStart;
    edit.length = result.size();
    return edit;
}

// For "a\r\nb", position 2 skips "a" and the CR LF unit and gives offset 3.
std::size_t byteOffsetOfCaret(std::string_view text, std::size_t position) {
    std::size_t offset = 0;
    for (std::string_view unit : caretUnits(text)) {
        if (position == 0)
            break;
        offset += unit.size();
        --position;
    }
    return offset;
}

} // namespace zk
