#include "base/unreadable_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

QString UnreadableFile::asideName(const QString &path)
{
    const QString base = path + QLatin1StringView(infix) +
                         QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss.zzz'Z'"_s);
    QString target = base;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = base + u'-' + QString::number(n);
    return target;
}

QString UnreadableFile::moveAside(const QString &path)
{
    const QString target = asideName(path);
    if (!QDir().rename(path, target))
        throw std::runtime_error((u"Could not move the unreadable file aside: "_s + path).toStdString());
    return target;
}
