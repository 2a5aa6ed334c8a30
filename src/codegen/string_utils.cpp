#include "codegen/string_utils.h"

#include <cstdint>
#include <iterator>

namespace zk {
namespace {

// Default Windows system colours (0x00BBGGRR), by system colour index.
constexpr Color kSystemColors[31] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x544E43, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};

} // namespace

Color ResolveColor(Color color) {
    if (color >= 0)
        return color;
    const unsigned index = static_cast<std::uint32_t>(color) & 0xFF;
    return index < std::size(kSystemColors) ? kSystemColors[index] : 0;
}

std::string ColorToHtml(Color color) {
    // 0x00BBGGRR: the bytes from the lowest, each as two upper-case digits.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto value = static_cast<std::uint32_t>(color);
    std::string html;
    for (int shift = 0; shift < 24; shift += 8) {
        html += kDigits[(value >> (shift + 4)) & 0xF];
        html += kDigits[(value >> shift) & 0xF];
    }
    return html;
}

} // namespace zk
