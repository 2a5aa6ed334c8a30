/*
 * Converts state colours (red in the low byte) to the toolkit's colours and back, resolving system
 * colours first.
 */
#include "codegen/ui/colors.h"

#include "codegen/string_utils.h"

namespace zk::ui {

QColor toQColor(Color c) {
    const Color rgb = ResolveColor(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

Color fromQColor(const QColor& c) {
    // Alpha is dropped and the top byte stays zero, so the result is never negative, never a
    // system colour.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace zk::ui
