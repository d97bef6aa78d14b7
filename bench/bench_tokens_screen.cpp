// The access keys screen with 500 keys in the stand-in engine, half of them stored with two services and
// an account each: the time from opening the screen to the list shown, and the time one keystroke in the
// search field takes to filter and lay out the list again; and, apart, the time reading the list takes.
// Offscreen, in a temporary home; medians and the slowest.
//
//     bench_tokens_screen [ROUNDS]      (default 10)
//
// Targets: the list shown in at most 150 ms, each keystroke's filtering in at most 16 ms (one frame).

#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "logic/token_list_loader.h"
#include "model/database/kyv_database.h"
#include "support/await_task.h"
#include "support/kyv_database_fixture.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/token/tokens_screen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
constexpr int keyCount = 500;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs the events that are due, the painting of the window included.
void settle(QWidget *window)
{
    QApplication::processEvents();
    window->repaint();
    QApplication::processEvents();
}

void makeKeys()
{
    const qint64 year = 365LL * 24 * 3600 * 1000;
    const Service services[] = {Service(u"nordbank"_s, u"Nordbank Online"_s),
                                Service(u"civitas"_s, u"Civitas Bürgerportal"_s)};
    for (int i = 0; i < keyCount; ++i) {
        const QString id = u"bench-key-%1-0123456789"_s.arg(i, 3, 10, QLatin1Char('0'));
        const qint64 created = 1'600'000'000'000LL + (i % 7) * year;
        SimEngine::addKey(70000002, id, created);
        if (i % 2)
            continue;
        const Token token(id, TokenType::TT_70000002, u"Key %1"_s.arg(i), created, created);
        for (const Service &service : services)
            awaitTask(KyvDatabase::instance().updateAfterRegister(User(std::nullopt, u"account.%1"_s.arg(i)),
                                                                  service, token));
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(u"data"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(u"config"_s).toUtf8());
    qputenv("TARVOSSA_SIM_HOME", QDir(home.path()).filePath(u"sim"_s).toUtf8());
    QDir().mkpath(QDir(home.path()).filePath(u"sim"_s));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useClientApplicationNames();
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
    KyvDatabaseFixture::openNewDatabase();
    makeKeys();

    MainWindow window;
    window.setRootWidget(new QWidget);
    window.show();
    QList<double> shown;
    QList<double> keystrokes;
    QList<double> reading;
    const QString typed = u"2019"_s; // the creation year of one key in seven
    for (int round = 0; round < rounds; ++round) {
        // The list alone: the engine's keys with their rows, services and accounts.
        QElapsedTimer read;
        read.start();
        const TokenMap map = awaitTask(TokenListLoader::loadTokenMap());
        reading << double(read.nsecsElapsed()) / 1e6;
        if (map.size() != keyCount) {
            std::fprintf(stderr, "the list holds %lld keys\n", static_cast<long long>(map.size()));
            return 1;
        }

        auto *screen = new TokensScreen(nullptr);
        QSignalSpy loaded(screen, &TokensScreen::tokensLoaded);
        QElapsedTimer timer;
        timer.start();
        [](Navigator *navigator, Screen *pushed) -> QCoro::Task<void> {
            co_await navigator->push(pushed);
        }(window.navigator(), screen);
        if (!loaded.wait(30'000) || screen->shownTokens().size() != keyCount) {
            std::fprintf(stderr, "the list was not shown with %d keys\n", keyCount);
            return 1;
        }
        settle(&window);
        shown << double(timer.nsecsElapsed()) / 1e6;

        for (const QChar c : typed + u"\b\b\b\b"_s) {
            timer.restart();
            if (c == u'\b')
                QTest::keyClick(screen->searchField(), Qt::Key_Backspace);
            else
                QTest::keyClick(screen->searchField(), c.toLatin1());
            settle(&window);
            keystrokes << double(timer.nsecsElapsed()) / 1e6;
        }
        window.navigator()->popUntilRoot();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("keys: %d, rounds: %d\n", keyCount, rounds);
    std::printf("list shown: median %.1f ms, slowest %.1f ms (target at most 150 ms)\n", median(shown),
                *std::max_element(shown.begin(), shown.end()));
    std::printf("  of which reading the list: median %.1f ms\n", median(reading));
    std::printf("search keystroke: median %.1f ms, slowest %.1f ms (target at most 16 ms)\n",
                median(keystrokes), *std::max_element(keystrokes.begin(), keystrokes.end()));
    return 0;
}
