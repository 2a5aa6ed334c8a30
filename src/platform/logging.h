// The platform layer's messages for what fails without the user being told (a service of
// the desktop that is missing or refuses): "zelkohtml.platform", shown as warnings.
#pragma once

#include <QLoggingCategory>

namespace zk::platform {
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
}
