/*
 * Defines the logging category that the header declares.
 */
#include "texttools/ui/logging.h"

namespace zk::ui {
// By default, warnings and above are shown; debug and info messages are not.
Q_LOGGING_CATEGORY(lcTextTools, "zelkohtml.texttools", QtWarningMsg)
}
