// The state's colours as the generator writes them: system colours resolved, red-green-blue
// digits.
#pragma once

#include <string>

#include "codegen/formatting_state.h"

namespace zk {

// A system colour (negative value, index in the low byte) resolved to red-green-blue.
Color ResolveColor(Color color);
// Six upper-case hexadecimal digits in red-green-blue order.
std::string ColorToHtml(Color color);

} // namespace zk
