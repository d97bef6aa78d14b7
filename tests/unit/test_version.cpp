#include "model/version.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestVersion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parsed"); // empty: parsing fails
        QTest::newRow("three parts") << u"4.2.1"_s << u"4.2.1"_s;
        QTest::newRow("two parts") << u"4.1"_s << u"4.1.0"_s;
        QTest::newRow("fourth part ignored") << u"4.1.0.9"_s << u"4.1.0"_s;
        // The sign is removed and does not separate, so "2+7" becomes the patch number 27.
        QTest::newRow("plus sign dropped") << u"4.1.2+7"_s << u"4.1.27"_s;
        // Blanks go first, which leaves "4.1"; the missing third part then counts as 0.
        QTest::newRow("blanks dropped") << u" 4 . 1 "_s << u"4.1.0"_s;
        QTest::newRow("suffix fails") << u"4.1.0-beta"_s << QString();
        QTest::newRow("one part fails") << u"4"_s << QString();
        QTest::newRow("empty part fails") << u"4..1"_s << QString();
        QTest::newRow("empty text fails") << QString() << QString();
        QTest::newRow("letters fail") << u"a.b"_s << QString();
        // The number is beyond a 32-bit int, and this must throw the same exception as a malformed
        // text.
        QTest::newRow("overflow fails") << u"99999999999.1"_s << QString();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, parsed);
        if (parsed.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Version::parse(text));
            return;
        }
        QCOMPARE(Version::parse(text).toString(), parsed);
    }

    // A text that is no version is logged with the stack trace, as its own record after the line.
    void parseFailureIsLoggedWithTheStackTrace()
    {
        // Created before the parse so that it is in place when the error is logged.
        const LogCapture log;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Version::parse(u"4.x"_s));
        QVERIFY(log.hasStackTraceAfter(u"[ERROR] [Version] Error while parsing Version from string 4.x: "_s));
    }

    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // The missing patch is 0, so the two texts give equal versions with equal hashes.
        QTest::newRow("equal") << u"4.2.0"_s << u"4.2"_s << 0;
        QTest::newRow("patch") << u"4.1.9"_s << u"4.2.0"_s << -1;
        // Parts compare as numbers: 10 is above 9, although "10" sorts before "9" as text.
        QTest::newRow("minor beats patch") << u"4.10.0"_s << u"4.9.99"_s << 1;
        QTest::newRow("major") << u"5.0.0"_s << u"4.99.99"_s << 1;
    }

    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        const Version va = Version::parse(a);
        const Version vb = Version::parse(b);
        // One signed order drives all four operators: with -1, "<" and "<=" must be true, "==" and
        // ">=" false.
        QCOMPARE(va < vb, order < 0);
        QCOMPARE(va == vb, order == 0);
        QCOMPARE(va >= vb, order >= 0);
        QCOMPARE(va <= vb, order <= 0);
        QCOMPARE(qHash(va) == qHash(vb), order == 0);
    }
};

KYV_TEST_GUILESS_MAIN(TestVersion)
#include "test_version.moc"
