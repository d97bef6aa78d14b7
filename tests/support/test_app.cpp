/*
 * Decodes as UTF-8; an unreadable file looks like an empty one.
 */
#include "support/test_app.h"

#include <QFile>

QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
