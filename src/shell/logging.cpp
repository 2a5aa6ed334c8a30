/*
 * Defines the window's log category, with messages below warnings off by default.
 */
#include "shell/logging.h"

namespace zk::ui {
Q_LOGGING_CATEGORY(lcWindow, "zelkohtml.window", QtWarningMsg)
}
