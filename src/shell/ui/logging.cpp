/*
 * Defines the preferences logging category, enabling warnings and above by default.
 */
#include "shell/ui/logging.h"

namespace zk::ui {
Q_LOGGING_CATEGORY(lcPreferences, "zelkohtml.preferences", QtWarningMsg)
}
