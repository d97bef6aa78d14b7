// Start-up speed: from process start to the transaction screen ready for input (the engine journal's first
// getTokenDataFields call) for a demo authentication, against the time a minimal Qt Widgets program needs
// to show one window. All are whole processes on the offscreen platform, run in turn. Each round times the
// first start on a fresh installation (database, preferences and engine state are created; the
// introduction shown at the first use, which waits for the user, counts as seen) and then a later start
// on the same installation, which is what users meet every day.
//
// The later start is also given without the time the engine spent in the client's calls before the screen
// was ready (the stand-in engine's own speed is not the client's).
//
// Given two client binaries, it compares them: each round starts both, in turn, in an order that alternates
// from round to round, each on an installation of its own, so that whatever else the machine does meets
// both alike. Besides the medians and lower quartiles of each, it gives the median of the rounds'
// differences.
//
// Then the same under a real X server (an Xvfb of its own, when Xvfb is installed): the minimal window's
// time until the server maps it (and that of the same window with a line of text and a button, the floor
// of any screen that shows text), the request's later start as above, and the home window (a later start
// without a request) until the server maps it; and the peak resident memory (VmHWM) 2 s after the window
// is mapped, of the minimal window and of the client with the request's transaction screen shown, with
// the client's split of resident memory into the program's and libraries' pages and its own heap.
//
//   bench_startup [RUNS]                     (default 10; orvalis and tarvossa-sim beside the bench folder)
//   bench_startup RUNS CLIENT_A CLIENT_B     (the clients beside orvalis: they load the engine from lib/)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <X11/Xlib.h>
#include <poll.h>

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

// The value below which the fraction `q` of `values` lies, interpolated between neighbours.
double quantile(QList<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const auto below = static_cast<qsizetype>(at);
    const qsizetype above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

double median(const QList<double> &values)
{
    return quantile(values, 0.5);
}

double lowerQuartile(const QList<double> &values)
{
    return quantile(values, 0.25);
}

// The minimal program: show one window, print the monotonic time once it is shown, and quit; with
// "--stay", it stays until it is ended (the memory measure). With "--text" the window holds one line of
// text and one button: the least any screen of the client shows, and the fonts that takes.
int minimalWindow(int argc, char *argv[], bool stay, bool text)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(550, 700);
    if (text) {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(u"Sign in to Nordbank"_s));
        layout->addWidget(new QPushButton(u"Confirm"_s));
    }
    window.show();
    QMetaObject::invokeMethod(
        &app,
        [stay] {
            std::printf("%lld\n", static_cast<long long>(monotonicMicros()));
            std::fflush(stdout);
            if (!stay)
                QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return app.exec();
}

// The X server of the second part (":N"); empty while the offscreen platform is measured.
QString xDisplay;

QProcessEnvironment environmentFor(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
    env.insert(u"TARVOSSA_SIM_HOME"_s, home + u"/sim"_s);
    if (xDisplay.isEmpty()) {
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    } else {
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"DISPLAY"_s, xDisplay);
    }
    return env;
}

// Watches the X server for the next top-level window that it maps.
class MapWatch
{
public:
    MapWatch() : _display(XOpenDisplay(xDisplay.toLocal8Bit().constData()))
    {
        if (!_display)
            return;
        XSelectInput(_display, DefaultRootWindow(_display), SubstructureNotifyMask);
        XSync(_display, False);
    }
    ~MapWatch()
    {
        if (_display)
            XCloseDisplay(_display);
    }
    MapWatch(const MapWatch &) = delete;
    MapWatch &operator=(const MapWatch &) = delete;

    // The monotonic time at which the server reported a window mapped; -1 when none came within 20 s.
    qint64 waitForMap()
    {
        const qint64 deadline = monotonicMicros() + 20'000'000;
        while (_display) {
            while (XPending(_display) > 0) {
                XEvent event;
                XNextEvent(_display, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect)
                    return monotonicMicros();
            }
            const qint64 left = deadline - monotonicMicros();
            if (left <= 0)
                break;
            pollfd descriptor{ConnectionNumber(_display), POLLIN, 0};
            ::poll(&descriptor, 1, int(left / 1000) + 1);
        }
        return -1;
    }

private:
    Display *_display;
};

// Resident memory of a process, in KiB: its peak (VmHWM), and its pages now split into those of files
// (the program, the libraries, fonts, the engine's data) and anonymous ones (heap, stacks, pictures).
struct Memory
{
    double peak = 0;
    double files = 0;
    double anonymous = 0;
};

double kibibytesOf(const QByteArray &text, const QByteArray &field)
{
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble();
    return 0;
}

Memory memoryOf(qint64 pid)
{
    const QString proc = u"/proc/"_s + QString::number(pid);
    QFile status(proc + u"/status"_s);
    QFile rollup(proc + u"/smaps_rollup"_s);
    Memory memory;
    if (status.open(QIODevice::ReadOnly))
        memory.peak = kibibytesOf(status.readAll(), "VmHWM:");
    if (rollup.open(QIODevice::ReadOnly)) {
        const QByteArray text = rollup.readAll();
        memory.files = kibibytesOf(text, "Rss:") - kibibytesOf(text, "Anonymous:");
        memory.anonymous = kibibytesOf(text, "Anonymous:");
    }
    return memory;
}

// One start of the client: milliseconds from its start to its first getTokenDataFields call (-1 on
// failure), and how many of them the engine spent in the client's calls before that one, as its journal
// records them.
struct Run
{
    double ready = -1;
    double engine = 0;
};

// A fresh installation unless `keepHome`.
Run clientRun(const QString &binDir, const QString &client, const QString &home, bool keepHome,
              Memory *memory = nullptr)
{
    if (!keepHome)
        QDir(home).removeRecursively();
    QDir().mkpath(home + u"/sim"_s);
    // The introduction of the first use, which waits for the user, was seen: the fresh installation goes
    // straight to the request, as it does for a user after that.
    if (!keepHome) {
        QDir().mkpath(home + u"/config/Morvane"_s);
        QFile preferences(home + u"/config/Morvane/Orvalis.conf"_s);
        if (preferences.open(QIODevice::WriteOnly | QIODevice::Truncate))
            preferences.write("[General]\nfirstUsage=false\n");
    }
    QFile::remove(home + u"/sim/journal.jsonl"_s);
    const QProcessEnvironment env = environmentFor(home);
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(binDir + u"/tarvossa-sim"_s, {u"request"_s, u"--service"_s, u"nordbank"_s, u"--use-case"_s,
                                             u"authenticate"_s, u"--host"_s, u"localhost"_s});
    tool.waitForFinished();
    const QString link = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();

    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    const qint64 started = monotonicMicros();
    process.start(client, {link});
    const QString journal = home + u"/sim/journal.jsonl"_s;
    // The engine stamps the call itself, so the journal is read seldom: a benchmark that woke every few
    // milliseconds would take processor time from the client it measures (the minimal program is not
    // disturbed while it runs either).
    const long pid = static_cast<long>(process.processId());
    qint64 ready = -1;
    qint64 engineMicros = 0;
    for (int i = 0; i < 800 && ready < 0; ++i) {
        QFile file(journal);
        engineMicros = 0;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : file.readAll().split('\n')) {
                const auto entry = nlohmann::json::parse(line.toStdString(), nullptr, false);
                if (!entry.is_object() || entry.value("pid", -1L) != pid)
                    continue;
                if (entry.value("call", std::string()) == "getTokenDataFields") {
                    ready = entry.value("monotonicMicros", qint64(-1));
                    break;
                }
                engineMicros += entry.value("engineMicros", qint64(0));
            }
        }
        if (ready < 0)
            QThread::msleep(25);
    }
    if (memory && ready >= 0) {
        const qint64 settled = ready + 2'000'000 - monotonicMicros();
        if (settled > 0)
            QThread::usleep(static_cast<unsigned long>(settled));
        *memory = memoryOf(process.processId());
    }
    process.kill();
    process.waitForFinished();
    if (ready < 0)
        return {};
    return {double(ready - started) / 1000.0, double(engineMicros) / 1000.0};
}

// Under X: milliseconds from the start of `program` until the server maps its window (-1 when it maps
// none), and with `memory` the memory 2 s after that.
double mappedRun(const QString &program, const QStringList &arguments, const QString &home,
                 Memory *memory = nullptr)
{
    MapWatch watch;
    QProcess process;
    process.setProcessEnvironment(environmentFor(home));
    process.setStandardOutputFile(QProcess::nullDevice());
    const qint64 started = monotonicMicros();
    process.start(program, arguments);
    const qint64 mapped = watch.waitForMap();
    if (memory && mapped >= 0) {
        QThread::sleep(2);
        *memory = memoryOf(process.processId());
    }
    process.kill();
    process.waitForFinished();
    return mapped < 0 ? -1 : double(mapped - started) / 1000.0;
}

// Starts an X server of this run's own; its display, or empty when there is none.
QString startXServer(QProcess &server)
{
    server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s, u"-nolisten"_s,
                             u"tcp"_s});
    if (!server.waitForStarted(5000))
        return {};
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(10'000))
        number += server.readAllStandardOutput();
    number = number.trimmed();
    return number.isEmpty() ? QString() : u":"_s + QString::fromLatin1(number);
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

// One client's times over the rounds.
struct Times
{
    QString client;
    QString home;
    QList<double> first;
    QList<double> later;
    // The later start without the engine's own time.
    QList<double> laterOwn;
};

void report(const char *what, const QList<double> &values, double minimalMedian)
{
    std::printf("  %s: median %.1f ms (ratio %.2f), lower quartile %.1f ms\n", what, median(values),
                median(values) / minimalMedian, lowerQuartile(values));
}

// Round by round differences a - b.
QList<double> differences(const QList<double> &a, const QList<double> &b)
{
    QList<double> result;
    for (qsizetype i = 0; i < a.size(); ++i)
        result << a[i] - b[i];
    return result;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--minimal-window") {
        const QByteArrayList options(argv + 2, argv + argc);
        return minimalWindow(argc, argv, options.contains("--stay"), options.contains("--text"));
    }

    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 0 && arguments.size() != 1 && arguments.size() != 3) {
        std::fprintf(stderr, "usage: bench_startup [RUNS [CLIENT_A CLIENT_B]]\n");
        return 2;
    }
    const int runs = arguments.isEmpty() ? 10 : std::max(1, arguments.first().toInt());
    const QString binDir = QDir(QCoreApplication::applicationDirPath() + u"/.."_s).absolutePath();
    QTemporaryDir scratch;
    QList<Times> clients;
    if (arguments.size() == 3) {
        clients << Times{QFileInfo(arguments[1]).absoluteFilePath(), scratch.filePath(u"a"_s), {}, {}, {}}
                << Times{QFileInfo(arguments[2]).absoluteFilePath(), scratch.filePath(u"b"_s), {}, {}, {}};
    } else {
        clients << Times{binDir + u"/orvalis"_s, scratch.filePath(u"home"_s), {}, {}, {}};
    }
    QList<double> minimal;
    for (int i = 0; i < runs; ++i) {
        // Odd rounds take the clients in the other order.
        QList<Times *> order;
        for (Times &times : clients)
            order << &times;
        if (i % 2)
            std::reverse(order.begin(), order.end());
        QList<Run> first;
        for (Times *times : order)
            first << clientRun(binDir, times->client, times->home, false);
        minimal << minimalRun(QCoreApplication::applicationFilePath());
        QList<Run> later;
        for (Times *times : order)
            later << clientRun(binDir, times->client, times->home, true);
        for (qsizetype k = 0; k < order.size(); ++k) {
            if (first[k].ready < 0 || later[k].ready < 0) {
                std::fprintf(stderr, "%s did not reach the transaction screen\n",
                             qPrintable(order[k]->client));
                return 1;
            }
            order[k]->first << first[k].ready;
            order[k]->later << later[k].ready;
            order[k]->laterOwn << later[k].ready - later[k].engine;
        }
    }
    const double m = median(minimal);
    std::printf("runs: %d\nminimal Qt Widgets window: median %.1f ms, lower quartile %.1f ms\n", runs, m,
                lowerQuartile(minimal));
    for (qsizetype k = 0; k < clients.size(); ++k) {
        const Times &times = clients[k];
        if (clients.size() > 1)
            std::printf("%c: %s\n", char('A' + k), qPrintable(times.client));
        std::printf("client to transaction screen ready\n");
        report("first start", times.first, m);
        report("later start", times.later, m);
        report("later start, the engine's own time taken off", times.laterOwn, m);
    }
    if (clients.size() == 2) {
        const Times &a = clients[0];
        const Times &b = clients[1];
        std::printf(
            "B - A (positive: A starts sooner)\n"
            "  first start: medians %+.2f ms, lower quartiles %+.2f ms, median of the rounds %+.2f ms\n"
            "  later start: medians %+.2f ms, lower quartiles %+.2f ms, median of the rounds %+.2f ms\n",
            median(b.first) - median(a.first), lowerQuartile(b.first) - lowerQuartile(a.first),
            median(differences(b.first, a.first)), median(b.later) - median(a.later),
            lowerQuartile(b.later) - lowerQuartile(a.later), median(differences(b.later, a.later)));
    }
    std::printf("target: later start at most 2.00 times the minimal window\n");

    // The same under a real X server.
    QProcess server;
    xDisplay = startXServer(server);
    if (xDisplay.isEmpty()) {
        std::printf("\nno measure under X: Xvfb could not be started\n");
        return 0;
    }
    struct XTimes
    {
        QList<double> request;
        QList<double> home;
        QList<Memory> memory;
    };
    QList<XTimes> xTimes(clients.size());
    QList<double> minimalMapped;
    QList<Memory> minimalMemory;
    QList<double> textMapped;
    QList<Memory> textMemory;
    const QString self = QCoreApplication::applicationFilePath();
    const int memoryRounds = std::min(runs, 5);
    for (int i = 0; i < runs; ++i) {
        QList<qsizetype> order;
        for (qsizetype k = 0; k < clients.size(); ++k)
            order << k;
        if (i % 2)
            std::reverse(order.begin(), order.end());
        const bool measureMemory = i < memoryRounds;
        for (qsizetype k : order) {
            Memory memory;
            const Run run = clientRun(binDir, clients[k].client, clients[k].home, true,
                                      measureMemory ? &memory : nullptr);
            const double home = mappedRun(clients[k].client, {}, clients[k].home);
            if (run.ready < 0 || home < 0) {
                std::fprintf(stderr, "%s did not show its window under X\n", qPrintable(clients[k].client));
                return 1;
            }
            xTimes[k].request << run.ready;
            xTimes[k].home << home;
            if (measureMemory)
                xTimes[k].memory << memory;
        }
        minimalMapped << mappedRun(self, {u"--minimal-window"_s}, QDir::tempPath());
        textMapped << mappedRun(self, {u"--minimal-window"_s, u"--text"_s}, QDir::tempPath());
        if (measureMemory) {
            Memory memory;
            mappedRun(self, {u"--minimal-window"_s, u"--stay"_s}, QDir::tempPath(), &memory);
            minimalMemory << memory;
            mappedRun(self, {u"--minimal-window"_s, u"--stay"_s, u"--text"_s}, QDir::tempPath(), &memory);
            textMemory << memory;
        }
    }
    server.kill();
    server.waitForFinished();

    const auto mebibytes = [](const QList<Memory> &values, double Memory::*field) {
        QList<double> result;
        for (const Memory &memory : values)
            result << memory.*field / 1024.0;
        return median(result);
    };
    const double mx = median(minimalMapped);
    const double minimalPeak = mebibytes(minimalMemory, &Memory::peak);
    std::printf(
        "\nunder X (Xvfb), %d runs, memory from %d\nminimal Qt Widgets window mapped: median %.1f ms, "
        "lower quartile %.1f ms; peak memory %.1f MiB (files %.1f, anonymous %.1f)\n",
        runs, memoryRounds, mx, lowerQuartile(minimalMapped), minimalPeak,
        mebibytes(minimalMemory, &Memory::files), mebibytes(minimalMemory, &Memory::anonymous));
    const double textPeak = mebibytes(textMemory, &Memory::peak);
    std::printf("the same window with a line of text and a button: mapped %.1f ms (ratio %.2f); peak memory "
                "%.1f MiB (ratio %.2f; files %.1f, anonymous %.1f)\n",
                median(textMapped), median(textMapped) / mx, textPeak, textPeak / minimalPeak,
                mebibytes(textMemory, &Memory::files), mebibytes(textMemory, &Memory::anonymous));
    for (qsizetype k = 0; k < clients.size(); ++k) {
        if (clients.size() > 1)
            std::printf("%c: %s\n", char('A' + k), qPrintable(clients[k].client));
        report("later start to transaction screen ready", xTimes[k].request, mx);
        report("home window mapped (later start, no request)", xTimes[k].home, mx);
        const double peak = mebibytes(xTimes[k].memory, &Memory::peak);
        std::printf(
            "  peak memory with the transaction screen: %.1f MiB (ratio %.2f); resident: files %.1f MiB, "
            "anonymous %.1f MiB\n",
            peak, peak / minimalPeak, mebibytes(xTimes[k].memory, &Memory::files),
            mebibytes(xTimes[k].memory, &Memory::anonymous));
    }
    if (clients.size() == 2) {
        std::printf("B - A under X: request %+.2f ms, home window %+.2f ms (medians of the rounds)\n",
                    median(differences(xTimes[1].request, xTimes[0].request)),
                    median(differences(xTimes[1].home, xTimes[0].home)));
    }
    std::printf("targets under X: transaction screen and home window within 1.30 times the minimal window's "
                "mapping, peak memory within 1.25 times its peak\n");
    return 0;
}
