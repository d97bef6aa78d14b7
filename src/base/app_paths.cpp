#include "base/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString ensured(const QString &path)
{
    if (!path.isEmpty())
        QDir().mkpath(path);
    return path;
}
} // namespace

QString AppPaths::applicationSupportDirectory()
{
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString AppPaths::documentsDirectory()
{
    return ensured(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString AppPaths::temporaryDirectory()
{
    return ensured(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
}
