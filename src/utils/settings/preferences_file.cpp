#include "utils/settings/preferences_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QScopeGuard>
#include <QSettings>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {
// Another client process holds the lock only while it writes a few hundred bytes.
constexpr std::chrono::seconds lockWait{5};

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The file holds texts: a boolean reads back as "true" or "false", a number as its digits.
bool sameValue(const QVariant &written, const QVariant &readBack)
{
    if (written.typeId() == readBack.typeId())
        return written == readBack;
    return written.toString() == readBack.toString();
}

bool flushToDisk(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true; // the preferences live in the registry there
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
#endif
}
} // namespace

QString PreferencesFile::replace(QSettings &current, const Change &change)
{
    const QString path = current.fileName();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return u"its folder could not be created"_s;

    QLockFile lock(path + u".lock"_s);
    if (!lock.tryLock(lockWait))
        return lock.error() == QLockFile::LockFailedError ? u"another process holds its lock"_s
                                                          : u"its lock file could not be created"_s;
    // What another process wrote before it let go of the lock.
    current.sync();

    static std::atomic<int> counter = 0;
    const QString stem = path + u".new-"_s + QString::number(QCoreApplication::applicationPid()) + u'-' +
                         QString::number(++counter);
    const QString draftPath = stem + u".draft"_s;
    const QString checkedPath = stem;
    const auto removeDrafts = [&] {
        QFile::remove(draftPath);
        QFile::remove(checkedPath);
    };
    removeDrafts(); // what a process of the same number may have left behind
    const auto removeLeftovers = qScopeGuard(removeDrafts);

    QMap<QString, QVariant> expected;
    QStringList changed;
    {
        QSettings draft(draftPath, QSettings::IniFormat);
        const QStringList keys = current.allKeys();
        for (const QString &key : keys)
            draft.setValue(key, current.value(key));
        change(draft);
        for (const QString &key : draft.allKeys()) {
            const QVariant value = draft.value(key);
            expected.insert(key, value);
            if (!keys.contains(key) || current.value(key) != value)
                changed << key;
        }
        draft.sync();
        if (draft.status() != QSettings::NoError)
            return u"the new file could not be written"_s;
    }
    // The store writes no file for no values.
    if (expected.isEmpty() && !QFileInfo::exists(draftPath) && !QFile(draftPath).open(QIODevice::WriteOnly))
        return u"the new file could not be written"_s;
    // Read back under a name the store has not seen, so that it reads the disk and not what it keeps of the
    // file it has just written.
    if (std::rename(QFile::encodeName(draftPath).constData(), QFile::encodeName(checkedPath).constData()) !=
        0)
        return u"the new file could not be renamed: "_s + systemError();
    {
        // A write cut short loses the file's end: its last line ends without a line end (the store ends
        // every line it writes), or the lines after the cut are missing with their keys. The values kept
        // from the old file are not compared: the store may read back some odd stored value of another
        // program differently from how it read it, which is no reason to refuse the save.
        QFile written(checkedPath);
        const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        QSettings check(checkedPath, QSettings::IniFormat);
        bool complete = (bytes.isEmpty() || bytes.endsWith('\n')) && check.status() == QSettings::NoError &&
                        check.allKeys().size() == expected.size();
        for (auto it = expected.cbegin(); complete && it != expected.cend(); ++it)
            complete = check.contains(it.key());
        for (const QString &key : std::as_const(changed))
            complete = complete && sameValue(expected.value(key), check.value(key));
        if (!complete)
            return u"the new file was cut short (is the disk full?)"_s;
    }
    if (!flushToDisk(checkedPath))
        return u"the new file could not be flushed to disk: "_s + systemError();

    // The store re-reads its file when its size or time has changed: a new file of the old size written
    // within the same millisecond gets a later time, or `current` would keep the old values.
    const QFileInfo old(path);
    const QFileInfo fresh(checkedPath);
    if (old.exists() && old.size() == fresh.size() && old.lastModified() >= fresh.lastModified()) {
        QFile file(checkedPath);
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(old.lastModified().addMSecs(1), QFileDevice::FileModificationTime))
            return u"the new file's time could not be set"_s;
    }
    if (std::rename(QFile::encodeName(checkedPath).constData(), QFile::encodeName(path).constData()) != 0)
        return u"it could not be replaced: "_s + systemError();
    current.sync();
    return {};
}
