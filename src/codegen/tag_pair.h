// An opening and its closing tag: the pieces the generator and the formats' writers put
// around a fragment's parts.
#pragma once

#include <string>

namespace zk {

struct TagPair {
    std::string opening;
    std::string closing;
};

} // namespace zk
