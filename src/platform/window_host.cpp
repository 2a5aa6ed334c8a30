#include "platform/window_host.h"

#include <QDir>

#include "core/atomic_file.h"
#include "platform/dialogs.h"

namespace zk::platform {

bool reportWrite(WindowHost& host, const WriteResult& written, const QString& path) {
    if (written.ok())
        return true;
    const QString message = QString::fromStdString(
        writeFailureMessage(written, QDir::toNativeSeparators(path).toStdString()));
    if (written.status == WriteStatus::CannotCreate)
        host.ShowError(message);
    else
        dialogs().runtimeError(host.hostWindow(), message);
    return false;
}

} // namespace zk::platform
