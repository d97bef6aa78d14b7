#include "utils/helpers/unreadable_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

QString UnreadableFile::moveAside(const QString &path)
{
    const QString base = path + QLatin1StringView(infix) +
                         QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss.zzz'Z'"_s);
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + u'-' + QString::number(n);
    if (!QFile::rename(path, target))
        throw std::runtime_error((u"Could not move the unreadable file aside: "_s + path).toStdString());
    return target;
}
