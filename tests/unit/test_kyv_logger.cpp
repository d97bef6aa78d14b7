#include "base/file_lock.h"
#include "base/kyv_logger.h"
#include "base/log_writer.h"
#include "support/file_size_limit.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <cstdio>

#include <poll.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Returns void because QVERIFY and QCOMPARE leave the function without a value. The file is closed
// when the function ends, so callers can read the data at once.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

// `count` lines of `lineLength` bytes each (line end included), numbered so their order can be checked.
QByteArray numberedLines(int count, int lineLength)
{
    QByteArray data;
    data.reserve(qsizetype(count) * lineLength);
    for (int i = 0; i < count; ++i) {
        QByteArray line = QByteArray::number(i).rightJustified(8, '0');
        line += QByteArray(lineLength - line.size() - 1, 'x');
        data += line + '\n';
    }
    return data;
}

// Anchored at both ends, so a record that was split or mixed with another one does not match. The
// captures are the writer's digit and the record number.
const QRegularExpression recordPattern(uR"(^\d{8}_\d{6} \[INFO\] \[Writer(\d)\] record (\d+) [x]+$)"_s);
} // namespace

class TestKyvLogger : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. appendChild() makes the same call, as parent and children
    // have to agree on one log file.
    void initTestCase() { useClientApplicationNames(); }

    void recordFormat_data()
    {
        // The level is stored as an int and cast back in recordFormat().
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("warning") << int(KyvLogger::Level::Warning) << u"ConnectivityChecker"_s
                                 << u"Lookup failed"_s
                                 << u"05032024_071502 [WARNING] [ConnectivityChecker] Lookup failed"_s;
        QTest::newRow("debug")
            << int(KyvLogger::Level::Debug) << u"SettingsHelper"_s << u"Loaded setting firstUsage: true"_s
            << u"05032024_071502 [DEBUG] [SettingsHelper] Loaded setting firstUsage: true"_s;
        QTest::newRow("private class")
            << int(KyvLogger::Level::Error) << u"_QrCodeScannerScreenState"_s << u"x"_s
            << u"05032024_071502 [ERROR] [_QrCodeScannerScreenState] x"_s;
        // An empty message leaves the blank after the bracket in place.
        QTest::newRow("info") << int(KyvLogger::Level::Info) << u"A"_s << u""_s
                              << u"05032024_071502 [INFO] [A] "_s;
    }

    void recordFormat()
    {
        QFETCH(int, level);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        // Every part of this time but the year has a leading zero, which shows the padding: 5
        // March 2024, 07:15:02 becomes 05032024_071502, day before month.
        const QDateTime time(QDate(2024, 3, 5), QTime(7, 15, 2));
        QCOMPARE(KyvLogger::formatRecord(time, KyvLogger::Level(level), name, message), expected);
    }

    // A value from outside (a link, an engine text) can never start a line of its own, and a huge one is
    // cut with its length noted.
    void messageIsOneLine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"Handle request: s-kyv://request?p=abc"_s
                               << u"Handle request: s-kyv://request?p=abc"_s;
        QTest::newRow("forged record")
            << u"argument: x\n05032024_071502 [INFO] [RequestHandler] Request completed"_s
            << u"argument: x\\n05032024_071502 [INFO] [RequestHandler] Request completed"_s;
        QTest::newRow("carriage return and tab") << u"a\r\nb\tc"_s << u"a\\r\\nb\\tc"_s;
        // The _s literal carries its length, so the text does not end at the embedded NUL.
        // Controls without a short form are written as \x and two hex digits.
        QTest::newRow("other controls")
            << u"nul\u0000 esc\u001b del\u007f c1\u0085"_s << u"nul\\x00 esc\\x1b del\\x7f c1\\x85"_s;
        QTest::newRow("unicode line separators") << u"a\u2028b\u2029c"_s << u"a\\u2028b\\u2029c"_s;
        // A backslash is not doubled, so the escaping cannot be reversed: a typed backslash
        // followed by "n" looks the same in the log as an escaped line end.
        QTest::newRow("backslash and umlauts kept") << u"C:\\Users\\Jörg"_s << u"C:\\Users\\Jörg"_s;
        const QString longest(KyvLogger::maxMessageLength, u'a');
        QTest::newRow("longest kept whole") << longest << longest;
        // The note comes on top of the limit and gives the length of the original message.
        QTest::newRow("100 KB cut") << QString(100'000, u'b')
                                    << QString(KyvLogger::maxMessageLength, u'b') +
                                           u" [cut: 100000 characters]"_s;
        // The limit is 2000. Here 1999 letters plus the two characters of the escape make 2001, so
        // the escape is dropped as a whole and not cut in half. The note still says 2000, the
        // length before escaping.
        QTest::newRow("escapes count towards the cut")
            << QString(KyvLogger::maxMessageLength - 1, u'c') + u"\n"_s
            << QString(KyvLogger::maxMessageLength - 1, u'c') + u" [cut: 2000 characters]"_s;
        // The emoji takes two UTF-16 units, so the message has 1999 + 2 = 2001. A cut at 2000
        // would leave half a pair, so it is made at 1999.
        QTest::newRow("surrogate pair not split")
            << QString(KyvLogger::maxMessageLength - 1, u'd') + u"\U0001F600"_s
            << QString(KyvLogger::maxMessageLength - 1, u'd') + u" [cut: 2001 characters]"_s;
    }

    void messageIsOneLine()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        const QString record = KyvLogger::formatRecord(QDateTime(QDate(2024, 3, 5), QTime(7, 15, 2)),
                                                       KyvLogger::Level::Info, u"Test"_s, message);
        QCOMPARE(record, u"05032024_071502 [INFO] [Test] "_s + expected);
    }

    void getLogFileCreatesEmptyFile()
    {
        // No slot before this one writes a record, and QTest runs the slots in the order they are
        // declared. Keep it ahead of the tests that log.
        const QString path = QCoro::waitFor(KyvLogger::getLogFile());
        QCOMPARE(QFileInfo(path).fileName(), u"kyv_app.log"_s);
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    // Another client process holds the log's lock (while it rewrites a full log, say): the caller's event
    // loop goes on while the log file is asked for, and the file comes once the lock is free.
    void getLogFileLeavesTheEventLoopRunningWhileTheLockIsHeld()
    {
        const QString path = KyvLogger::logFilePath();
        KyvLogger::flush();
        QFile::remove(path);
        QProcess holder;
        holder.setProgram(QCoreApplication::applicationFilePath());
        holder.setArguments({u"--hold-lock"_s, LogWriter::lockFilePath(path)});
        holder.start();
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine(), 30'000);
        QCOMPARE(holder.readLine(), QByteArray("locked\n"));

        QCoro::Task<QString> asked = KyvLogger::getLogFile();
        bool timerFired = false;
        QTimer::singleShot(0, this, [&timerFired] { timerFired = true; });
        QTRY_VERIFY(timerFired);
        QVERIFY(!asked.isReady());
        QVERIFY(!QFileInfo::exists(path));

        holder.write("release\n");
        QCOMPARE(QCoro::waitFor(asked), path);
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);
        // The holder may have ended while the file was awaited.
        QVERIFY(holder.state() == QProcess::NotRunning || holder.waitForFinished(30'000));
        QCOMPARE(holder.exitStatus(), QProcess::NormalExit);
        QCOMPARE(holder.exitCode(), 0);
    }

    void recordsAndStackTraceReachTheFileInOrder()
    {
        const KyvLogger logger = KyvLogger::getLogger(u"OrderTest"_s);
        for (int i = 0; i < 100; ++i)
            logger.debug(u"message "_s + QString::number(i));
        logger.error(u"failed"_s, u"#0 first frame\n#1 second frame"_s);
        // Records are written in the background, so they have to be flushed before the file is
        // read.
        KyvLogger::flush();

        const QStringList lines = readTextFile(KyvLogger::logFilePath()).split(u'\n');
        const QStringList ours = lines.filter(u"[OrderTest]"_s);
        // 100 debug records and one error. The stack trace lines carry no logger name and are not
        // counted, so they are looked up in the unfiltered list below.
        QCOMPARE(ours.size(), 101);
        for (int i = 0; i < 100; ++i)
            QVERIFY(ours[i].endsWith(u"[DEBUG] [OrderTest] message "_s + QString::number(i)));
        const qsizetype errorAt = lines.indexOf(ours.last());
        QVERIFY(ours.last().endsWith(u"[ERROR] [OrderTest] failed"_s));
        QCOMPARE(lines.value(errorAt + 1), u"#0 first frame"_s);
        QCOMPARE(lines.value(errorAt + 2), u"#1 second frame"_s);
    }

    // What reaches the file from a logger is the escaped record: one line per record.
    void forgedLinesStayInTheirRecord()
    {
        const KyvLogger logger = KyvLogger::getLogger(u"ForgeTest"_s);
        logger.debug(u"Application started with command line argument: s-kyv://x\n"
                     u"05032024_071502 [ERROR] [KyvSdk] forged\r\n"_s);
        KyvLogger::flush();
        const QStringList lines = readTextFile(KyvLogger::logFilePath()).split(u'\n', Qt::SkipEmptyParts);
        // The word may appear on just one line, and the next check makes sure that this line is
        // the genuine debug record.
        QCOMPARE(lines.filter(u"forged"_s).size(), 1);
        QVERIFY(lines.filter(u"forged"_s).first().contains(u"[DEBUG] [ForgeTest]"_s));
    }

    // Without a flush the writer still takes every record: the first one waiting starts a write, the ones
    // that follow go with it or with the next.
    void recordsReachTheFileWithoutFlush()
    {
        const KyvLogger logger = KyvLogger::getLogger(u"UnflushedTest"_s);
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 4; ++i) {
                logger.info(u"record "_s + QString::number(round * 4 + i));
            }
            // Waiting for 4, 8 and then 12 records lets each round begin with nothing left to
            // write, so a new write has to start by itself each time.
            QTRY_COMPARE_WITH_TIMEOUT(
                readTextFile(KyvLogger::logFilePath()).count(u"[UnflushedTest] record"_s), (round + 1) * 4,
                5000);
        }
    }

    void shrink_data()
    {
        QTest::addColumn<qint64>("initialSize");
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<int>("droppedLines");
        // 4,999,990 bytes in lines of 127 bytes plus a record of 20 bytes: the first line goes.
        QTest::newRow("just over the limit") << qint64(4'999'990) << 127 << QByteArray(19, 'r') + '\n' << 1;
        // 49,999 lines of 100 bytes plus 99 line ends. A file that just fits must stay untouched.
        QTest::newRow("exactly at the limit") << qint64(4'999'999) << 100 << QByteArray() << 0;
        // With the record there are 6,000,002 bytes. Dropping 10,000 lines would leave 5,000,002,
        // still too many; 10,001 lines leave 4,999,902.
        QTest::newRow("a large excess in one pass")
            << qint64(6'000'000) << 100 << QByteArray("r\n") << 10'001;
    }

    void shrink()
    {
        QFETCH(qint64, initialSize);
        QFETCH(int, lineLength);
        QFETCH(QByteArray, appended);
        QFETCH(int, droppedLines);

        QTemporaryDir dir;
        const QString path = dir.filePath(u"kyv_app.log"_s);
        QByteArray initial = numberedLines(int(initialSize / lineLength), lineLength);
        // The division above rounds down, so line ends fill the file to the exact size.
        initial += QByteArray(initialSize - initial.size(), '\n');
        writeFile(path, initial);

        QVERIFY(LogWriter::appendAndShrink(path, appended, KyvLogger::maxLogFileSize));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        QVERIFY(after.size() <= KyvLogger::maxLogFileSize);
        // Every array ends with an empty one, so for an empty record the line end is checked
        // instead.
        QVERIFY(after.endsWith(appended.isEmpty() ? QByteArray("\n") : appended));
        const qint64 droppedBytes = qint64(droppedLines) * lineLength;
        // Whole lines go from the front, and everything after them must be unchanged byte for
        // byte.
        QCOMPARE(after, (initial + appended).mid(droppedBytes));
    }

    // Records that do not fit (a full disk: here the largest file this process may write) are not
    // written in part: the log ends with its last whole line, and the failure is reported.
    void recordsThatDoNotFit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"kyv_app.log"_s);
        const QByteArray initial = numberedLines(10, 100);
        writeFile(path, initial);
        bool appended = true;
        {
            const FileSizeLimit limit(1050);
            appended = LogWriter::appendAndShrink(path, numberedLines(2, 100), KyvLogger::maxLogFileSize);
        }
        QVERIFY(!appended);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), initial);
    }

    void twoProcessesAppendAtOnce_data()
    {
        QTest::addColumn<bool>("nearTheLimit");
        QTest::newRow("below the limit") << false;
        QTest::newRow("shrinking as they go") << true;
    }

    // Two client processes write the same log at once: no line is lost (while nothing needs shrinking),
    // split or interleaved, and each process's lines stay in order.
    void twoProcessesAppendAtOnce()
    {
        QFETCH(bool, nearTheLimit);
        const QString path = QCoro::waitFor(KyvLogger::getLogFile());
        // 49,990 lines of 100 bytes leave about 1,000 bytes of room. A record has over 80 bytes,
        // so shrinking starts after about a dozen of them.
        writeFile(path, nearTheLimit ? numberedLines(49'990, 100) : QByteArray());

        const int perProcess = 3000;
        QList<QProcess *> children;
        for (int writer = 1; writer <= 2; ++writer) {
            auto *child = new QProcess(this);
            child->setProgram(QCoreApplication::applicationFilePath());
            child->setArguments({u"--append-child"_s, QString::number(writer), QString::number(perProcess)});
            child->setStandardOutputFile(QProcess::nullDevice());
            // Both children are started before either is waited for; otherwise they would write
            // one after the other.
            child->start();
            children << child;
        }
        for (QProcess *child : children) {
            QVERIFY(child->waitForFinished(60'000));
            QCOMPARE(child->exitCode(), 0);
            delete child;
        }

        const QString text = readTextFile(path);
        QVERIFY(text.toUtf8().size() <= KyvLogger::maxLogFileSize);
        QVERIFY(text.endsWith(u'\n'));
        // Indexed by writer number, so entry 0 stays unused. Starting at -1 lets record 0 pass
        // both checks below.
        int lastSeen[3] = {-1, -1, -1};
        int counted[3] = {0, 0, 0};
        for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.contains(u"[Writer"))
                continue;
            const QRegularExpressionMatch match = recordPattern.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            const int writer = match.captured(1).toInt();
            const int number = match.captured(2).toInt();
            QVERIFY(number > lastSeen[writer]);
            // Gaps in the numbers are accepted only near the limit, where old lines may be
            // dropped.
            if (!nearTheLimit)
                QCOMPARE(number, lastSeen[writer] + 1);
            lastSeen[writer] = number;
            ++counted[writer];
        }
        // Shrinking removes the oldest lines, so the last record of each writer must be there in
        // both cases.
        QCOMPARE(lastSeen[1], perProcess - 1);
        QCOMPARE(lastSeen[2], perProcess - 1);
        if (!nearTheLimit) {
            QCOMPARE(counted[1], perProcess);
            QCOMPARE(counted[2], perProcess);
        }
    }
};

// A child process of the two-process test: writes numbered records as logger "Writer<N>".
static int appendChild(const QStringList &args)
{
    useClientApplicationNames();
    // Arguments 0 and 1 are the program and the switch, 2 is the writer number and 3 the record
    // count.
    const KyvLogger logger = KyvLogger::getLogger(u"Writer"_s + args.value(2));
    const int count = args.value(3).toInt();
    const QString padding(40, u'x');
    for (int i = 0; i < count; ++i) {
        logger.info(u"record "_s + QString::number(i) + u' ' + padding);
        if (i % 50 == 0)
            KyvLogger::flush(); // give the other process a chance to interleave
    }
    // The process ends right after this, and the parent expects the very last record in the file.
    KyvLogger::flush();
    return 0;
}

// A child process standing for another client that holds the log's lock: takes the lock on the file
// args[2], says "locked" and keeps it until a line arrives on its input, or at most 30 s, so that a caller
// that waits for the lock on its own thread comes free in the end, too late.
static int holdLockChild(const QStringList &args)
{
    const FileLock lock(args.value(2));
    if (!lock.isLocked())
        return 1;
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, 30'000) == 1 ? 0 : 2;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    if (app.arguments().value(1) == u"--append-child") {
        status = appendChild(app.arguments());
    } else if (app.arguments().value(1) == u"--hold-lock") {
        status = holdLockChild(app.arguments());
    } else {
        TestKyvLogger test;
        status = QTest::qExec(&test, argc, argv);
    }
    checkLeaksBeforeExit();
    return status;
}

#include "test_kyv_logger.moc"
