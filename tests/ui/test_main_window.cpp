#include "support/test_main.h"
#include "ui/main_window.h"
#include "utils/utils_channel.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { UtilsChannel::instance().removeOnCloseHandler(); }

    void closesAtOnceWithoutHandler()
    {
        MainWindow window;
        QCOMPARE(window.size(), QSize(550, 700));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }

    // With an "onClose" handler installed, closing waits for the handler to finish first.
    void waitsForTheCloseHandler()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool handlerDone = false;
        int runs = 0;
        UtilsChannel::instance().setOnCloseHandler([&]() -> QCoro::Task<void> {
            ++runs;
            QTimer timer;
            timer.start(100);
            co_await timer;
            handlerDone = true;
        });
        QSignalSpy closing(&window, &MainWindow::closing);
        QVERIFY(!window.close()); // refused for now
        QVERIFY(!window.close()); // a second close while the handler runs starts no second run
        QVERIFY(window.isVisible());
        QVERIFY(!handlerDone);
        QTRY_VERIFY(!window.isVisible());
        QVERIFY(handlerDone);
        QCOMPARE(runs, 1);
        QCOMPARE(closing.count(), 1);
    }

    // A handler that has nothing to wait for (its calls had already finished) closes the window within
    // the same close(); the window opens and closes the same way again.
    void closesWhenTheHandlerFinishesAtOnce()
    {
        MainWindow window;
        int runs = 0;
        UtilsChannel::instance().setOnCloseHandler([&]() -> QCoro::Task<void> {
            ++runs;
            co_return;
        });
        QSignalSpy closing(&window, &MainWindow::closing);
        for (int round = 1; round <= 2; ++round) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(window.close());
            QVERIFY(!window.isVisible());
            QCOMPARE(runs, round);
            QCOMPARE(closing.count(), round);
        }
    }
};

KYV_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
