// The image list panel's messages for what fails without the user being told why (a
// capture the browser did not answer, a list file the system refused): "zelkohtml.imagelists",
// shown as warnings.
#pragma once

#include <QLoggingCategory>

namespace zk::ui {
Q_DECLARE_LOGGING_CATEGORY(lcImageLists)
}
