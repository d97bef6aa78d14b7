// The zip writer: its archives read back by libzip (names as UTF-8 by the zip rules, contents, deflate,
// modification times) and tested by unzip; an archive it cannot write whole (an unreadable file, a full
// disk, more entries than a zip holds) is refused, leaving no partial file and an earlier archive as it was.

#include "base/zip_archive_writer.h"
#include "support/file_size_limit.h"
#include "support/test_main.h"
#include "support/zip_entry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
using Contents = QList<std::pair<QString, QByteArray>>;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes that deflate cannot shrink.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// What ZipArchiveWriter::write() raised; empty when it succeeded.
QString failureOf(const QString &path, const QList<ZipArchiveWriter::Entry> &entries)
{
    try {
        ZipArchiveWriter::write(path, entries);
        return {};
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
}
} // namespace

class TestZipArchiveWriter : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    // The archives are written here and nothing else: the files left in it are checked.
    QString _out;
    // Every source file has this modification time (local time, on an even second as the zip stores it).
    const QDateTime _modified{QDate(2021, 3, 4), QTime(5, 6, 8)};

    // Writes each content to a source file of its own and returns the entries that name them.
    QList<ZipArchiveWriter::Entry> sources(const Contents &contents)
    {
        QList<ZipArchiveWriter::Entry> entries;
        for (const auto &[name, content] : contents) {
            const QString path = _dir->filePath(u"source%1.log"_s.arg(entries.size()));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                qFatal("Could not write a source file");
            file.close();
            if (!file.open(QIODevice::ReadWrite) ||
                !file.setFileTime(_modified, QFileDevice::FileModificationTime))
                qFatal("Could not set a source file's time");
            entries.append({name, path});
        }
        return entries;
    }

    QStringList filesInOut() const
    {
        return QDir(_out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    Contents smallArchive() const
    {
        return {{u"kyv_app.log"_s, "app: started\n"}, {u"kyv_sdk.log"_s, "sdk\n"}};
    }

private slots:
    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        _out = _dir->filePath(u"out"_s);
        QVERIFY(QDir().mkpath(_out));
    }

    void archive_data()
    {
        QTest::addColumn<Contents>("contents");
        QTest::addColumn<Contents>("expected");
        const Contents empty{{u"empty.log"_s, QByteArray()}};
        QTest::newRow("an empty file") << empty << empty;
        const Contents nonAscii{{u"Protokoll_Übersicht_ß_€_日志.log"_s, "a name beyond ASCII\n"}};
        QTest::newRow("a name beyond ASCII") << nonAscii << nonAscii;
        // Several read chunks of the writer (64 KiB each) and more output than input.
        const Contents large{{u"large.bin"_s, randomBytes(300 * 1024 + 17)}};
        QTest::newRow("incompressible, larger than a read chunk") << large << large;
        const Contents two{{u"kyv_app.log"_s, QByteArray(20'000, 'a') + "app\n"},
                           {u"kyv_sdk.log"_s, "sdk\n"}};
        QTest::newRow("two entries") << two << two;
        QTest::newRow("a name given twice: the later file, in the first one's place")
            << Contents{{u"a.log"_s, "first"}, {u"b.log"_s, "b"}, {u"a.log"_s, "second"}}
            << Contents{{u"a.log"_s, "second"}, {u"b.log"_s, "b"}};
    }

    // Each entry deflated, with its name, bytes and the source file's time; a consistent archive for
    // libzip and for unzip; no other file left.
    void archive()
    {
        QFETCH(Contents, contents);
        QFETCH(Contents, expected);
        const QString target = QDir(_out).filePath(u"logs.zip"_s);
        ZipArchiveWriter::write(target, sources(contents));

        const QList<ZipEntry> entries = ZipEntry::read(target);
        QCOMPARE(entries.size(), expected.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i].name, expected[i].first);
            QCOMPARE(entries[i].content, expected[i].second);
            QCOMPARE(entries[i].method, quint16(ZIP_CM_DEFLATE));
            QCOMPARE(entries[i].modified, _modified);
        }
        QProcess unzip;
        unzip.start(u"unzip"_s, {u"-tq"_s, target});
        QVERIFY(unzip.waitForFinished(60'000));
        QVERIFY2(unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0,
                 (unzip.readAllStandardOutput() + unzip.readAllStandardError()).constData());
        QCOMPARE(filesInOut(), QStringList{u"logs.zip"_s});
    }

    void unreadableSource_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("kind");
        QTest::newRow("the first file is not there") << 0 << u"missing"_s;
        QTest::newRow("a directory after a written entry") << 1 << u"directory"_s;
    }

    // The failure names the file; the earlier archive stays byte for byte, and no temporary file is left.
    void unreadableSource()
    {
        QFETCH(int, position);
        QFETCH(QString, kind);
        const QString target = QDir(_out).filePath(u"logs.zip"_s);
        QList<ZipArchiveWriter::Entry> entries = sources(smallArchive());
        ZipArchiveWriter::write(target, entries);
        const QByteArray before = readFile(target);
        QVERIFY(!before.isEmpty());

        const QString unreadable = _dir->filePath(u"unreadable"_s);
        if (kind == u"directory"_s)
            QVERIFY(QDir().mkpath(unreadable));
        entries[position].sourceFile = unreadable;
        const QString failure = failureOf(target, entries);
        QVERIFY2(failure.startsWith(u"Cannot read "_s + unreadable + u": "_s), qPrintable(failure));
        QCOMPARE(readFile(target), before);
        QCOMPARE(filesInOut(), QStringList{u"logs.zip"_s});
    }

    void writeThatDoesNotFit_data()
    {
        QTest::addColumn<bool>("inTheData");
        QTest::newRow("the limit inside an entry's data") << true;
        QTest::newRow("the limit at the archive's last byte") << false;
    }

    // A full disk (here the largest file this process may write): the failure names the archive, which is
    // not renamed into place; the earlier archive stays byte for byte, and no temporary file is left.
    void writeThatDoesNotFit()
    {
        QFETCH(bool, inTheData);
        const QString target = QDir(_out).filePath(u"logs.zip"_s);
        const QList<ZipArchiveWriter::Entry> entries =
            sources({{u"kyv_app.log"_s, randomBytes(100'000)}, {u"kyv_sdk.log"_s, "sdk\n"}});
        ZipArchiveWriter::write(target, entries);
        const QByteArray before = readFile(target);
        QVERIFY(before.size() > 100'000);

        QString failure;
        {
            const FileSizeLimit limit(inTheData ? 1000 : rlim_t(before.size() - 1));
            failure = failureOf(target, entries);
        }
        QVERIFY2(failure.startsWith(u"Cannot write the archive "_s + _out + u"/.logs.zip."_s),
                 qPrintable(failure));
        QCOMPARE(readFile(target), before);
        QCOMPARE(filesInOut(), QStringList{u"logs.zip"_s});
    }

    // More entries than a zip without its 64-bit extension holds: refused before anything is written.
    void tooManyEntries()
    {
        const QString target = QDir(_out).filePath(u"logs.zip"_s);
        const ZipArchiveWriter::Entry entry = sources({{u"kyv_app.log"_s, "app\n"}}).constFirst();
        QList<ZipArchiveWriter::Entry> entries;
        for (int i = 0; i <= 0xFFFF; ++i)
            entries.append({u"log%1.txt"_s.arg(i), entry.sourceFile});
        const QString failure = failureOf(target, entries);
        QVERIFY2(failure.startsWith(u"Cannot write the archive "_s + target + u": "_s), qPrintable(failure));
        QVERIFY2(failure.contains(u"65535"_s), qPrintable(failure));
        QCOMPARE(filesInOut(), QStringList());
    }
};

KYV_TEST_GUILESS_MAIN(TestZipArchiveWriter)
#include "test_zip_archive_writer.moc"
