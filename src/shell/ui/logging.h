// The preferences panel's and the presets menu's messages for what fails without the user
// being told (a link of the "A propos..." tab the desktop does not open):
// "zelkohtml.preferences", shown as warnings.
#pragma once

#include <QLoggingCategory>

namespace zk::ui {
Q_DECLARE_LOGGING_CATEGORY(lcPreferences)
}
