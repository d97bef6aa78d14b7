#include "platform/kyv_client.h"

#include <QTest>

// The dark-mode flag: set at once, or decided by the first read while the preference is still being asked
// for.
class TestDarkMode : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setDarkModeOn(false); }

    void setAtOnce()
    {
        setDarkModeOn(true);
        QVERIFY(darkModeOn());
        setDarkModeOn(false);
        QVERIFY(!darkModeOn());
    }

    void deferredDecisionRunsOnceAtTheFirstRead()
    {
        int calls = 0;
        setDarkModeDeferred([&calls] {
            ++calls;
            return true;
        });
        QCOMPARE(calls, 0);
        QVERIFY(darkModeOn());
        QVERIFY(darkModeOn());
        QCOMPARE(calls, 1);
    }

    void settingReplacesAPendingDecision()
    {
        int calls = 0;
        setDarkModeDeferred([&calls] {
            ++calls;
            return true;
        });
        setDarkModeOn(false);
        QVERIFY(!darkModeOn());
        QCOMPARE(calls, 0);
    }
};

QTEST_GUILESS_MAIN(TestDarkMode)
#include "test_dark_mode.moc"
