/*
 * Defines the image list panel's logging category, which by default shows only warnings and more
 * severe messages.
 */
#include "imagelists/ui/logging.h"

namespace zk::ui {
Q_LOGGING_CATEGORY(lcImageLists, "zelkohtml.imagelists", QtWarningMsg)
}
