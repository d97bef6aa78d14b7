// Start-up speed: from process start to the transaction screen ready for input (the engine journal's first
// getTokenDataFields call) for a demo authentication, against the median time a minimal Qt Widgets program
// needs to show one window. All are whole processes on the offscreen platform, run in turn. Each round
// times the first start on a fresh installation (database, preferences and engine state are created) and
// then a later start on the same installation, which is what users meet every day.
//
//   bench_startup [RUNS]     (default 10; needs orvalis and tarvossa-sim beside the bench folder)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {
qint64 monotonicMicros()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The minimal program: show one window, print the monotonic time once it is shown, and quit.
int minimalWindow(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(550, 700);
    window.show();
    QMetaObject::invokeMethod(
        &app,
        [] {
            std::printf("%lld\n", static_cast<long long>(monotonicMicros()));
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return app.exec();
}

QProcessEnvironment environmentFor(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
    env.insert(u"TARVOSSA_SIM_HOME"_s, home + u"/sim"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return env;
}

// Milliseconds from the start of the client to its first getTokenDataFields call; -1 on failure. A fresh
// installation unless `keepHome`.
double clientRun(const QString &binDir, const QString &home, bool keepHome)
{
    if (!keepHome)
        QDir(home).removeRecursively();
    QDir().mkpath(home + u"/sim"_s);
    QFile::remove(home + u"/sim/journal.jsonl"_s);
    const QProcessEnvironment env = environmentFor(home);
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(binDir + u"/tarvossa-sim"_s, {u"request"_s, u"--service"_s, u"nordbank"_s, u"--use-case"_s,
                                             u"authenticate"_s, u"--host"_s, u"localhost"_s});
    tool.waitForFinished();
    const QString link = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();

    QProcess client;
    client.setProcessEnvironment(env);
    client.setStandardOutputFile(QProcess::nullDevice());
    const qint64 started = monotonicMicros();
    client.start(binDir + u"/orvalis"_s, {link});
    const QString journal = home + u"/sim/journal.jsonl"_s;
    // The engine stamps the call itself, so the journal is read seldom: a benchmark that woke every few
    // milliseconds would take processor time from the client it measures (the minimal program is not
    // disturbed while it runs either).
    qint64 ready = -1;
    for (int i = 0; i < 240 && ready < 0; ++i) {
        QFile file(journal);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : file.readAll().split('\n')) {
                const auto entry = nlohmann::json::parse(line.toStdString(), nullptr, false);
                if (entry.is_object() && entry.value("call", std::string()) == "getTokenDataFields") {
                    ready = entry.value("monotonicMicros", qint64(-1));
                    break;
                }
            }
        }
        if (ready < 0)
            QThread::msleep(25);
    }
    client.kill();
    client.waitForFinished();
    return ready < 0 ? -1 : double(ready - started) / 1000.0;
}

double minimalRun(const QString &self)
{
    QProcess minimal;
    minimal.setProcessEnvironment(environmentFor(QDir::tempPath()));
    const qint64 started = monotonicMicros();
    minimal.start(self, {u"--minimal-window"_s});
    minimal.waitForFinished();
    const qint64 shown = minimal.readAllStandardOutput().trimmed().toLongLong();
    return double(shown - started) / 1000.0;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--minimal-window")
        return minimalWindow(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    const QString binDir = QDir(QCoreApplication::applicationDirPath() + u"/.."_s).absolutePath();
    QTemporaryDir scratch;
    QList<double> first;
    QList<double> later;
    QList<double> minimal;
    for (int i = 0; i < runs; ++i) {
        const double firstMs = clientRun(binDir, scratch.filePath(u"home"_s), false);
        minimal << minimalRun(QCoreApplication::applicationFilePath());
        const double laterMs = clientRun(binDir, scratch.filePath(u"home"_s), true);
        if (firstMs < 0 || laterMs < 0) {
            std::fprintf(stderr, "the client did not reach the transaction screen\n");
            return 1;
        }
        first << firstMs;
        later << laterMs;
    }
    const double m = median(minimal);
    std::printf("runs: %d\nminimal Qt Widgets window: median %.1f ms\n"
                "client to transaction screen ready, first start: median %.1f ms (ratio %.2f)\n"
                "client to transaction screen ready, later start: median %.1f ms (ratio %.2f)\n"
                "target: ratio at most 2.00\n",
                runs, m, median(first), median(first) / m, median(later), median(later) / m);
    return 0;
}
