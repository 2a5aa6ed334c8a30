// The window's messages for what fails without the user being told (the draft that keeps
// the text between a crash and the next start): "zelkohtml.window", shown as warnings.
#pragma once

#include <QLoggingCategory>

namespace zk::ui {
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
}
