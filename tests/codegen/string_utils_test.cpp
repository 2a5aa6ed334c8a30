#include <gtest/gtest.h>

#include "codegen/string_utils.h"

namespace zk {
namespace {

TEST(StringUtils, colorToHtmlWritesRedGreenBlue) {
    const struct {
        Color color;
        const char* html;
    } cases[] = {
        {0x0080FF, "FF8000"}, {0, "000000"},          {0x7E79E0, "E0797E"},
        {0xFFFFFF, "FFFFFF"}, {0x01FFFFFF, "FFFFFF"}, // a longer value keeps its last six digits
        {-1, "FFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToHtml(c.color), c.html) << c.color;
}

} // namespace
} // namespace zk
