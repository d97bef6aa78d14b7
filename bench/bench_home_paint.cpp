// Painting the home window: the time one whole painting of the desktop home window takes (grabbed) (its page
// with the logo disc and the hint, and the drawer), offscreen, in a temporary home; median and slowest of the
// repaints after the first, and the first apart.
//
//     bench_home_paint [REPAINTS]      (default 50)
#include "support/home_window.h"
#include "support/test_app.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(u"data"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(u"config"_s).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useClientApplicationNames();
    const int repaints = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : 50;

    HomeWindow window;
    window.window.resize(900, 700);
    QApplication::processEvents();
    QList<double> times;
    for (int i = 0; i < repaints; ++i) {
        QElapsedTimer timer;
        timer.start();
        static_cast<void>(window.window.grab());
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    const double first = times.takeFirst();
    std::printf("home window repaints: %d\nfirst: %.2f ms\nlater ones: median %.2f ms, slowest %.2f ms\n",
                repaints, first, median(times), *std::max_element(times.begin(), times.end()));
    return 0;
}
