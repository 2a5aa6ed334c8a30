// A path of the Data tree under the application folder, as the window's parts use it.
#pragma once

#include <QFile>
#include <QString>

#include <string_view>

#include "core/app_folder.h"
#include "core/data_paths.h"

namespace zk::platform {

// appFolder ends with "/"; relative is a path of data_paths.h ("Data/Listes"...).
inline QString dataPath(const QString& appFolder, std::string_view relative) {
    return appFolder + QString::fromUtf8(relative.data(), static_cast<qsizetype>(relative.size()));
}

inline QString dataPath(const QString& appFolder, const zk::data::File& file) {
    return dataPath(appFolder, file.path());
}

// A file the program delivers (the help page, the name-day file): the user's own copy under
// appFolder when they made one, else the one in deliveredFolder. Both end with "/".
inline QString deliveredDataPath(const QString& appFolder, const QString& deliveredFolder,
                                 const zk::data::File& file) {
    return QFile::decodeName(zk::deliveredFilePath(QFile::encodeName(appFolder).toStdString(),
                                                   QFile::encodeName(deliveredFolder).toStdString(),
                                                   file)
                                 .c_str());
}

} // namespace zk::platform
