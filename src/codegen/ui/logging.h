// The code output's messages for what fails without the user being told (a page the pane
// cannot show, a preview the desktop does not open, a picture that could not be drawn):
// "zelkohtml.codegen", shown as warnings.
#pragma once

#include <QLoggingCategory>

namespace zk::ui {
Q_DECLARE_LOGGING_CATEGORY(lcCodegen)
}
