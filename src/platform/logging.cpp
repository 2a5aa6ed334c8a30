/*
 * Defines lcPlatform; by default its debug and info messages are dropped.
 */
#include "platform/logging.h"

namespace zk::platform {
Q_LOGGING_CATEGORY(lcPlatform, "zelkohtml.platform", QtWarningMsg)
}
