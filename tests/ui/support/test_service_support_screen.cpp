// A service's support page: the buttons the customization offers with their texts, icons and
// screen-reader names; the hotline as a dialog on desktops and as a telephone link on phones; the FAQ
// page; and the support mail: its recipient and subject, and the engine log file of all activities or of
// the service's, which exists only while the mail is prepared.

#include "base/kyv_logger.h"
#include "model/activity.h"
#include "model/database/kyv_database.h"
#include "support/await_task.h"
#include "support/push_screen.h"
#include "support/support_fixture.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/settings/support/service_support_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/support_hotline_dialog.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/selectable_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const Service nordbank(u"nordbank"_s, u"Nordbank Online"_s);

const SupportContacts allContacts{u"Our customer service is there for you."_s, u"support@nordbank.example"_s,
                                  u"+49 40 5550 100"_s, u"https://www.nordbank.example/help/faq"_s};
} // namespace

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(SupportContacts)
Q_DECLARE_METATYPE(KyvClient::Platform)

class TestServiceSupportScreen : public QObject
{
    Q_OBJECT

    SupportFixture _f;
    ScreenOutcome _outcome;

    Navigator *navigator() const { return _f.navigator(); }

    ServiceSupportScreen *open(std::optional<Service> service, SupportContacts contacts)
    {
        auto *screen = new ServiceSupportScreen(std::move(service), std::move(contacts));
        pushScreen(navigator(), screen, _outcome);
        return screen;
    }

private slots:
    void initTestCase() { SupportFixture::initTestCase(); }
    void init() { QVERIFY(_f.init()); }
    void cleanup() { _f.cleanup(); }
    void cleanupTestCase() { SupportFixture::cleanupTestCase(); }

    void buttons_data()
    {
        QTest::addColumn<bool>("withService");
        QTest::addColumn<SupportContacts>("contacts");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        const QString faq = u"supportFaqButton"_s;
        const QString hotline = u"supportHotlineButton"_s;
        const QString mail = u"supportMailButton"_s;
        const QString reset = u"supportResetServiceButton"_s;
        QTest::newRow("installation and configuration")
            << false << SupportContacts{} << u"Support installation & configuration"_s
            << u"You need support with installation or configuration of this application?"_s
            << QStringList{mail};
        QTest::newRow("service without contacts")
            << true << SupportContacts{} << u"Support for Nordbank Online"_s
            << u"Do you need assistance in using this service?"_s << QStringList{mail, reset};
        QTest::newRow("service with every contact")
            << true << allContacts << u"Support for Nordbank Online"_s
            << u"Our customer service is there for you."_s << QStringList{faq, hotline, mail, reset};
        QTest::newRow("hotline only")
            << true << SupportContacts{std::nullopt, std::nullopt, u"+49 30 115"_s}
            << u"Support for Nordbank Online"_s << u"Do you need assistance in using this service?"_s
            << QStringList{hotline, mail, reset};
        QTest::newRow("blank contacts are not offered")
            << true << SupportContacts{u" "_s, u""_s, u"  "_s, u"\t"_s} << u"Support for Nordbank Online"_s
            << u"Do you need assistance in using this service?"_s << QStringList{mail, reset};
    }

    // Each button reachable by Tab and named for screen readers by its own description; the keyboard
    // starts on the first.
    void buttons()
    {
        QFETCH(bool, withService);
        QFETCH(SupportContacts, contacts);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        ServiceSupportScreen *screen =
            open(withService ? std::optional<Service>(nordbank) : std::nullopt, contacts);
        QCOMPARE(screen->frame()->titleBar()->title(), title);
        QCOMPARE(screen->accessibleName(), title);
        QCOMPARE(screen->textLabel()->text(), text);
        QStringList names;
        for (const KyvButton *button : screen->buttons()) {
            names << button->objectName();
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
        }
        QCOMPARE(names, buttons);
        const QList<std::tuple<KyvButton *, QString, QString, QString>> expected{
            {screen->faqButton(), u"Frequently asked questions"_s,
             u"Frequently asked questions, opens web page of the service used in the browser"_s,
             u"assets/icons/language.svg"_s},
            {screen->hotlineButton(), u"Call hotline"_s, u"Call hotline, opens phone application"_s,
             u"assets/icons/phone.svg"_s},
            {screen->mailButton(), u"Create E-Mail with log data"_s,
             u"Create E-Mail with log data, opens E-Mail application"_s, u"assets/icons/mail.svg"_s},
        };
        for (const auto &[button, label, spoken, icon] : expected) {
            if (!button)
                continue;
            QCOMPARE(button->text(), label);
            QCOMPARE(button->accessibleName(), spoken);
            QCOMPARE(button->iconAsset(), icon);
        }
        if (screen->resetButton())
            QCOMPARE(screen->resetButton()->text(), u"Reset service"_s);
        QTRY_VERIFY(screen->buttons().first()->hasFocus());
    }

    void hotline_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::newRow("Linux") << KyvClient::Platform::Linux;
        QTest::newRow("Windows") << KyvClient::Platform::Windows;
        QTest::newRow("Android") << KyvClient::Platform::Android;
        QTest::newRow("iOS") << KyvClient::Platform::IOS;
    }

    // Desktops show the number in a dialog; phones open the dialer with a telephone link.
    void hotline()
    {
        QFETCH(KyvClient::Platform, platform);
        KyvClient::simulatePlatformForTesting(platform);
        ServiceSupportScreen *screen = open(nordbank, allContacts);
        screen->hotlineButton()->click();
        if (KyvClient::isDesktopClient()) {
            auto *dialog = waitForTopRoute<SupportHotlineDialog>(navigator());
            QVERIFY(dialog);
            QCOMPARE(dialog->titleLabel()->text(), u"Hotline"_s);
            QCOMPARE(dialog->messageLabel()->text(),
                     u"To receive telephone support, please call the following number:"_s);
            QCOMPARE(dialog->numberText()->text(), u"+49 40 5550 100"_s);
            QCOMPARE(dialog->confirmButton()->text(), u"Confirm"_s);
            QCOMPARE(dialog->dialogOptions().widthFraction, 0.9);
            dialog->confirmButton()->click();
            QTRY_COMPARE(navigator()->topRoute(), static_cast<Route *>(screen));
            QVERIFY(_f.links.isEmpty());
        } else {
            // The offscreen platform opens no link: the link arrives at the unopened-link handler.
            QTRY_COMPARE(_f.links, QStringList{u"tel://+49405550100"_s});
            QCOMPARE(navigator()->topRoute(), static_cast<Route *>(screen));
        }
    }

    void faq()
    {
        ServiceSupportScreen *screen = open(nordbank, allContacts);
        screen->faqButton()->click();
        QTRY_COMPARE(_f.links, QStringList{u"https://www.nordbank.example/help/faq"_s});
    }

    void mail_data()
    {
        QTest::addColumn<bool>("withService");
        QTest::addColumn<std::optional<QString>>("supportMail");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("engineLog");
        const QString all = u"\nnordbank login\nkey deleted\ncivitas login\nnordbank transfer"_s;
        QTest::newRow("installation: every activity to the product's support")
            << false << std::optional<QString>() << u"support@morvane.example"_s << u"Support-Request"_s
            << all;
        QTest::newRow("service without address: its activities to the product's support")
            << true << std::optional<QString>() << u"support@morvane.example"_s
            << u"Nordbank Online: Support-Request"_s << u"\nnordbank login\nnordbank transfer"_s;
        QTest::newRow("service with its address")
            << true << std::optional<QString>(u"support@nordbank.example"_s) << u"support@nordbank.example"_s
            << u"Nordbank Online: Support-Request"_s << u"\nnordbank login\nnordbank transfer"_s;
    }

    // The mail goes to the desktop's composer with the client log and the engine log file, which is gone
    // once the composer is done.
    void mail()
    {
        QFETCH(bool, withService);
        QFETCH(std::optional<QString>, supportMail);
        QFETCH(QString, recipient);
        QFETCH(QString, subject);
        QFETCH(QString, engineLog);
        KyvDatabase &database = KyvDatabase::instance();
        // Stored out of order: the file follows the database's order, oldest first.
        awaitTask(database.insertActivity(Activity(1'700'000'003'000, u"civitas"_s, u"authenticate"_s,
                                                   std::nullopt, std::nullopt, u"civitas login"_s, 0)));
        awaitTask(database.insertActivity(Activity(1'700'000'001'000, u"nordbank"_s, u"authenticate"_s,
                                                   u"anna"_s, std::nullopt, u"nordbank login"_s, 0)));
        awaitTask(database.insertActivity(Activity(1'700'000'002'000, std::nullopt, u"deleteToken"_s,
                                                   std::nullopt, std::nullopt, u"key deleted"_s, 0)));
        awaitTask(database.insertActivity(Activity(1'700'000'004'000, u"nordbank"_s, u"authorize"_s,
                                                   u"anna"_s, std::nullopt, u"nordbank transfer"_s, 640004)));

        SupportContacts contacts;
        contacts.supportMail = supportMail;
        ServiceSupportScreen *screen =
            open(withService ? std::optional<Service>(nordbank) : std::nullopt, contacts);
        QCOMPARE(screen->recipient(), recipient);
        QCOMPARE(screen->subject(), subject);
        QSignalSpy finished(screen, &ServiceSupportScreen::mailFinished);
        screen->mailButton()->click();
        // The mail may be done within the click already, when the database answers at once.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);

        QCOMPARE(_f.composer->mails.size(), 1);
        const SupportFixture::RecordedMail &sent = _f.composer->mails.first();
        QCOMPARE(sent.mail.recipient, recipient);
        QCOMPARE(sent.mail.subject, subject);
        QCOMPARE(sent.mail.body, u"Please describe your problem: "_s);
        QCOMPARE(sent.mail.attachments,
                 (QStringList{KyvLogger::logFilePath(), ServiceSupportScreen::sdkLogFilePath()}));
        // The engine's log goes to a folder of this process, under the name the mail shows.
        QVERIFY(ServiceSupportScreen::sdkLogFilePath().endsWith(
            u"/support-"_s + QString::number(QCoreApplication::applicationPid()) + u"/kyv_sdk.log"_s));
        QVERIFY(QFile::exists(KyvLogger::logFilePath()));
        QVERIFY(sent.engineLogExisted);
        QCOMPARE(sent.engineLog, engineLog);
        QVERIFY(!QFile::exists(ServiceSupportScreen::sdkLogFilePath()));
        QVERIFY(!QFileInfo::exists(QFileInfo(ServiceSupportScreen::sdkLogFilePath()).path()));
    }
};

KYV_TEST_MAIN(TestServiceSupportScreen)
#include "test_service_support_screen.moc"
