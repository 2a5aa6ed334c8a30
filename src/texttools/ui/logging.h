// The text tools' messages for what fails without the user being told why (a save the
// system refused, a page or picture that cannot be read): "zelkohtml.texttools", shown as
// warnings.
#pragma once

#include <QLoggingCategory>

namespace zk::ui {
Q_DECLARE_LOGGING_CATEGORY(lcTextTools)
}
