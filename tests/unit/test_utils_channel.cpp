#include "platform/kyv_client.h"
#include "platform/mail_composer.h"
#include "support/fake_utils_host.h"
#include "support/test_main.h"
#include "utils/utils_channel.h"

#include <QSysInfo>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;
using P = KyvClient::Platform;

Q_DECLARE_METATYPE(KyvClient::Platform)

namespace {
// Keeps each mail it is given instead of opening a mail program, so a test can see whether this
// route was taken and with what content.
class RecordingComposer : public MailComposer
{
public:
    QList<SupportMail> mails;
    QCoro::Task<void> compose(SupportMail mail, QWidget *) override
    {
        mails << mail;
        // Makes the function a coroutine, which is how it comes to return a task without a return
        // statement.
        co_return;
    }
};
} // namespace

class TestUtilsChannel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Runs after a failed test too. Without it, fakes of one test would still be plugged in
        // for the next.
        KyvClient::simulatePlatformForTesting(std::nullopt);
        UtilsChannel::instance().setHost(nullptr);
        UtilsChannel::instance().setDesktopMailComposer(nullptr);
        UtilsChannel::instance().setPlatformMailComposer(nullptr);
        UtilsChannel::instance().removeOnCloseHandler();
    }

    void platformFlags_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<QList<bool>>("flags"); // iOS, Android, Linux, Windows, desktop, mobile
        QTest::newRow("Linux") << P::Linux << QList<bool>{false, false, true, false, true, false};
        QTest::newRow("Windows") << P::Windows << QList<bool>{false, false, false, true, true, false};
        QTest::newRow("Android") << P::Android << QList<bool>{false, true, false, false, false, true};
        QTest::newRow("iOS") << P::IOS << QList<bool>{true, false, false, false, false, true};
        // Desktop and mobile are not opposites: an unknown platform is neither.
        QTest::newRow("other") << P::Other << QList<bool>{false, false, false, false, false, false};
    }

    void platformFlags()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(QList<bool>, flags);
        KyvClient::simulatePlatformForTesting(platform);
        // The order must match that of the "flags" column.
        const QList<bool> actual{KyvClient::isIOS(),           KyvClient::isAndroid(),
                                 KyvClient::isLinux(),         KyvClient::isWindows(),
                                 KyvClient::isDesktopClient(), KyvClient::isMobileClient()};
        QCOMPARE(actual, flags);
    }

    // Works without a simulated platform, since cleanup() has removed that of the test before. It
    // holds only where the tests run on Linux.
    void detectedPlatformIsThisMachine() { QCOMPARE(KyvClient::platform(), P::Linux); }

    void desktopAnswersWithoutTheHost()
    {
        auto host = std::make_shared<FakeUtilsHost>();
        // A host is installed on purpose, so the empty call list at the end shows that it was
        // passed over and not just missing.
        UtilsChannel::instance().setHost(host);
        KyvClient::simulatePlatformForTesting(P::Linux);
        // Desktops count as secure without being asked.
        QVERIFY(QCoro::waitFor(UtilsChannel::instance().isDeviceSecure()));
        QVERIFY(!QCoro::waitFor(UtilsChannel::instance().getBuildTime()).isEmpty());
        QCOMPARE(QCoro::waitFor(UtilsChannel::instance().getClientName()), QSysInfo::machineHostName());
        QCoro::waitFor(UtilsChannel::instance().secureScreen());
        QVERIFY(host->calls.isEmpty());
    }

    void phoneAsksTheHost()
    {
        auto host = std::make_shared<FakeUtilsHost>();
        UtilsChannel::instance().setHost(host);
        KyvClient::simulatePlatformForTesting(P::Android);
        // The fake host answers false where a desktop gives true, so the answer must have come
        // from the host.
        QVERIFY(!QCoro::waitFor(UtilsChannel::instance().isDeviceSecure()));
        QCOMPARE(QCoro::waitFor(UtilsChannel::instance().getBuildTime()), host->buildTime);
        QCOMPARE(QCoro::waitFor(UtilsChannel::instance().getClientName()), host->clientName);
        QCoro::waitFor(UtilsChannel::instance().secureScreen());
        QCoro::waitFor(UtilsChannel::instance().unsecureScreen());
        // Compares the order of the calls as well as their names. The extra parentheses keep the
        // commas of the list from splitting the macro's arguments.
        QCOMPARE(host->calls, (QStringList{u"isDeviceSecure"_s, u"getBuildTime"_s, u"getClientName"_s,
                                           u"secureScreen"_s, u"unsecureScreen"_s}));

        // Only Android protects the screen.
        host->calls.clear();
        // The same host stays installed, so the platform alone decides that no call arrives.
        KyvClient::simulatePlatformForTesting(P::IOS);
        QCoro::waitFor(UtilsChannel::instance().secureScreen());
        QVERIFY(host->calls.isEmpty());
    }

    void mailRoute_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<int>("sdkLevel");
        QTest::addColumn<QString>("route"); // "desktop", "host" or "platform"
        QTest::newRow("Linux") << P::Linux << 0 << u"desktop"_s;
        QTest::newRow("Windows") << P::Windows << 0 << u"desktop"_s;
        // 26 is the lowest level at which Android sends mail through the host; 25 in the next row
        // falls back to the platform composer.
        QTest::newRow("Android 26") << P::Android << 26 << u"host"_s;
        QTest::newRow("Android 25") << P::Android << 25 << u"platform"_s;
        QTest::newRow("iOS") << P::IOS << 0 << u"platform"_s;
    }

    void mailRoute()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(int, sdkLevel);
        QFETCH(QString, route);
        auto host = std::make_shared<FakeUtilsHost>();
        host->sdkLevel = sdkLevel;
        auto desktop = std::make_shared<RecordingComposer>();
        auto composer = std::make_shared<RecordingComposer>();
        UtilsChannel &channel = UtilsChannel::instance();
        // All three routes are open at once, so the choice cannot come from one of them being
        // absent.
        channel.setHost(host);
        channel.setDesktopMailComposer(desktop);
        channel.setPlatformMailComposer(composer);
        KyvClient::simulatePlatformForTesting(platform);

        QCoro::waitFor(channel.openEMailClient(u"support@example.invalid"_s, u"Subject"_s,
                                               u"/logs/kyv_app.log"_s, u"/logs/engine.log"_s, nullptr));

        // Recipient, subject, body, then the two log files. The body is not an argument of the
        // call above; the channel adds it.
        const QStringList expectedMail{u"support@example.invalid"_s, u"Subject"_s,
                                       u"Please describe your problem: "_s, u"/logs/kyv_app.log"_s,
                                       u"/logs/engine.log"_s};
        // Exactly one of these three checks expects a mail in each row, so a mail sent by two
        // routes fails as well.
        QCOMPARE(desktop->mails.size(), route == u"desktop" ? 1 : 0);
        QCOMPARE(composer->mails.size(), route == u"platform" ? 1 : 0);
        QCOMPARE(host->lastMail, route == u"host" ? expectedMail : QStringList());
        // Puts a recorded mail into the same flat order as the host's list, so one expectation
        // serves all routes. A composer that was not used adds nothing to check.
        for (const auto &mails : {desktop->mails, composer->mails}) {
            for (const SupportMail &mail : mails)
                QCOMPARE(QStringList({mail.recipient, mail.subject, mail.body}) + mail.attachments,
                         expectedMail);
        }
    }

    void onCloseHandler()
    {
        UtilsChannel &channel = UtilsChannel::instance();
        QVERIFY(!channel.hasOnCloseHandler());
        QCoro::waitFor(channel.handleOnClose()); // nothing installed: nothing happens
        int calls = 0;
        // The handler refers to the local counter, so it must be removed before this function
        // ends; the last step does that.
        channel.setOnCloseHandler([&calls]() -> QCoro::Task<void> {
            ++calls;
            co_return;
        });
        QVERIFY(channel.hasOnCloseHandler());
        QCoro::waitFor(channel.handleOnClose());
        QCOMPARE(calls, 1);
        channel.removeOnCloseHandler();
        // The count stays at 1, which shows that the removed handler is no longer run.
        QCoro::waitFor(channel.handleOnClose());
        QCOMPARE(calls, 1);
    }
};

KYV_TEST_GUILESS_MAIN(TestUtilsChannel)
#include "test_utils_channel.moc"
