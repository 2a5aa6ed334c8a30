/*
 * Defines the codegen logging category, which shows warnings and above.
 */
#include "codegen/ui/logging.h"

namespace zk::ui {
Q_LOGGING_CATEGORY(lcCodegen, "zelkohtml.codegen", QtWarningMsg)
}
