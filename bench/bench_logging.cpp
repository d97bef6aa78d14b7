// Appends 10 000 records to a full log file (5 MB) and reports records per second, from the first
// call until every record is in the file.
#include "base/kyv_logger.h"
#include "support/test_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    useClientApplicationNames();
    const int records = argc > 1 ? QByteArray(argv[1]).toInt() : 10'000;

    // A log at the size limit, in lines like real records.
    const QString path = KyvLogger::logFilePath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray line = "14122026_101500 [DEBUG] [RequestHandler] " + QByteArray(80, 'x') + '\n';
        while (file.size() + line.size() <= KyvLogger::maxLogFileSize)
            file.write(line);
    }
    // Keep standard output out of the measurement's way.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;

    const KyvLogger logger = KyvLogger::getLogger(u"BenchLogging"_s);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < records; ++i)
        logger.debug(u"Record number "_s + QString::number(i) + u" with a typical message length"_s);
    KyvLogger::flush();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    std::fprintf(stderr, "appended %d records to a full log in %.3f s: %.0f records/s (file %lld bytes)\n",
                 records, seconds, records / seconds, static_cast<long long>(QFile(path).size()));
    return 0;
}
