// The support screen: its services from the stored configuration in their order (a service the database
// does not know listed under its identifier), a configuration that is missing or broken, the contacts each
// service page is given, and resetting a service, which removes exactly its member and lists the services
// again without it.

#include "model/database/kyv_database.h"
#include "support/await_task.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/support_fixture.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/settings/support/service_support_screen.h"
#include "ui/screens/settings/support/support_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/confirmation_dialog.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/menu_row.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {
QStringList rowTexts(const SupportScreen &screen)
{
    QStringList texts;
    for (const MenuRow *row : screen.rows())
        texts << row->text();
    return texts;
}

// Nordbank (known to the database) after a service it does not know, and a member beside "server".
Json twoServices()
{
    Json config = Json::object();
    config["server"] = Json::object();
    config["server"]["zeta-portal"] = SupportFixture::serverConfig(u"Zeta Portal"_s);
    config["server"]["nordbank"] = SupportFixture::serverConfig(
        u"Nordbank Online"_s,
        {u"support.text = Our customer service is there for you."_s,
         u"support.mail = support@nordbank.example"_s, u"support.hotline = +49 40 5550 100"_s,
         u"support.faq = https://www.nordbank.example/help/faq"_s});
    config["version"] = "7.1";
    return config;
}
} // namespace

class TestSupportScreen : public QObject
{
    Q_OBJECT

    SupportFixture _f;
    ScreenOutcome _outcome;

    Navigator *navigator() const { return _f.navigator(); }

    // The support screen, shown with its list read.
    SupportScreen *open()
    {
        auto *screen = new SupportScreen();
        pushScreen(navigator(), screen, _outcome);
        if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }))
            return nullptr;
        return screen;
    }

    // Closes the support page on top and waits until `screen` has read its list again.
    void closePage(SupportScreen *screen)
    {
        QSignalSpy reloaded(screen, &SupportScreen::servicesLoaded);
        navigator()->pop();
        QTRY_COMPARE(reloaded.count(), 1);
    }

    // The support page that a tap on `row` opens.
    ServiceSupportScreen *openPage(MenuRow *row)
    {
        row->click();
        return waitForTopRoute<ServiceSupportScreen>(navigator());
    }

private slots:
    void initTestCase() { SupportFixture::initTestCase(); }
    void init()
    {
        QVERIFY(_f.init());
        awaitTask(
            KyvDatabase::instance().insertOrUpdateService(Service(u"nordbank"_s, u"Nordbank Online"_s)));
    }
    void cleanup() { _f.cleanup(); }
    void cleanupTestCase() { SupportFixture::cleanupTestCase(); }

    // In the configuration's order, the database's name or else the identifier; each row with its icon,
    // named for screen readers and reachable by Tab; the keyboard starts on the first row.
    void listsTheServicesOfTheConfiguration()
    {
        SupportFixture::storeConfig(twoServices());
        SupportScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), u"supportScreen"_s);
        QCOMPARE(rowTexts(*screen), (QStringList{u"Use with zeta-portal"_s, u"Use with Nordbank Online"_s,
                                                 u"Installation & configuration"_s}));
        QCOMPARE(screen->findChild<QLabel *>(u"supportHeading"_s)->text(),
                 u"What do you need support with?"_s);
        const QList<MenuRow *> rows = screen->rows();
        QCOMPARE(rows[0]->icon(), u"assets/icons/language.svg"_s);
        QCOMPARE(rows[1]->icon(), u"assets/icons/language.svg"_s);
        QCOMPARE(rows[2]->icon(), u"assets/icons/help.svg"_s);
        for (const MenuRow *row : rows) {
            QCOMPARE(row->accessibleName(), row->text());
            QVERIFY(row->focusPolicy() & Qt::TabFocus);
        }
        QTRY_VERIFY(rows[0]->hasFocus());
    }

    void onlyInstallationWithoutReadableConfiguration_data()
    {
        QTest::addColumn<QString>("config"); // empty: none stored
        QTest::addColumn<bool>("logged");
        QTest::newRow("none stored") << QString() << false;
        QTest::newRow("not JSON") << u"{\"server\": {"_s << true;
        QTest::newRow("no server member") << u"{\"version\": \"7.1\"}"_s << true;
        QTest::newRow("server not an object") << u"{\"server\": [\"nordbank\"]}"_s << true;
        QTest::newRow("a list") << u"[1, 2]"_s << true;
    }

    // A configuration that is missing or cannot be read leaves only the installation row; a broken one is
    // logged with its stack trace.
    void onlyInstallationWithoutReadableConfiguration()
    {
        QFETCH(QString, config);
        QFETCH(bool, logged);
        if (!config.isEmpty())
            SupportFixture::storeConfigText(config);
        LogCapture log;
        SupportScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(rowTexts(*screen), QStringList{u"Installation & configuration"_s});
        const QString record = u"[SupportScreen] Error while reading services from encodedConfig: "_s;
        const QStringList errors = log.records(u"ERROR"_s);
        QCOMPARE(std::any_of(errors.cbegin(), errors.cend(),
                             [&](const QString &e) { return e.startsWith(record); }),
                 logged);
        if (logged)
            QVERIFY(log.hasStackTraceAfter(record));
    }

    // A service's page gets the contacts of its customization; the installation page none, and a
    // service whose customization cannot be read none either (logged).
    void pagesGetTheContactsOfTheCustomization()
    {
        Json config = twoServices();
        config["server"]["zeta-portal"] =
            SupportFixture::customizedServerConfig(u"Zeta"_s, {u"support.faq = x"_s});
        SupportFixture::storeConfig(config);
        SupportScreen *screen = open();
        QVERIFY(screen);

        ServiceSupportScreen *page = openPage(screen->rows()[1]);
        QVERIFY(page);
        QCOMPARE(page->service()->serviceName, u"Nordbank Online"_s);
        QCOMPARE(page->contacts().supportText, u"Our customer service is there for you."_s);
        QCOMPARE(page->contacts().supportMail, u"support@nordbank.example"_s);
        QCOMPARE(page->contacts().supportHotline, u"+49 40 5550 100"_s);
        QCOMPARE(page->contacts().supportFaq, u"https://www.nordbank.example/help/faq"_s);
        closePage(screen);

        LogCapture log;
        page = openPage(screen->rows()[0]);
        QVERIFY(page);
        QCOMPARE(page->service()->serviceId, u"zeta-portal"_s);
        QVERIFY(!page->contacts().supportFaq);
        const QString record = u"[SupportScreen] Error while loading ClientCustomization for service with ID "
                               u"zeta-portal: "_s;
        QVERIFY(log.records(u"ERROR"_s).value(0).startsWith(record));
        QVERIFY(log.hasStackTraceAfter(record));
        closePage(screen);

        page = openPage(screen->rows()[2]);
        QVERIFY(page);
        QVERIFY(!page->service());
        QCOMPARE(page->accessibleName(), u"Support installation & configuration"_s);
    }

    // Confirmed, the reset removes exactly the service's member, closes the page and the list is read
    // again without the service; cancelled, when the configuration cannot be read or when the new one
    // cannot be saved, nothing changes and the page stays.
    void resetService()
    {
        SupportFixture::storeConfig(twoServices());
        SupportScreen *screen = open();
        QVERIFY(screen);
        ServiceSupportScreen *page = openPage(screen->rows()[1]);
        QVERIFY(page);

        const QString before = SupportFixture::storedConfigText().value();
        page->resetButton()->click();
        auto *question = waitForTopRoute<ConfirmationDialog>(navigator());
        QVERIFY(question);
        QCOMPARE(question->accessibleName(), u"Reset this service?"_s);
        question->cancelButton()->click();
        QTRY_COMPARE(navigator()->topRoute(), static_cast<Route *>(page));
        QCOMPARE(SupportFixture::storedConfigText().value(), before);

        // A configuration that has become unreadable meanwhile stays as it is.
        SupportFixture::storeConfigText(u"{"_s);
        LogCapture log;
        page->resetButton()->click();
        question = waitForTopRoute<ConfirmationDialog>(navigator());
        QVERIFY(question);
        question->confirmButton()->click();
        const QString record = u"[ServiceSupportScreen] Error while resetting service with id nordbank: "_s;
        QTRY_VERIFY(log.records(u"ERROR"_s).value(0).startsWith(record));
        QVERIFY(log.hasStackTraceAfter(record));
        QCOMPARE(navigator()->topRoute(), static_cast<Route *>(page));
        QCOMPARE(SupportFixture::storedConfigText().value(), u"{"_s);

        // A reset the store cannot keep (a file size limit as a full disk): a dialog says so.
        SupportFixture::storeConfigText(before);
        page->resetButton()->click();
        question = waitForTopRoute<ConfirmationDialog>(navigator());
        QVERIFY(question);
        KyvDialog *dialog = nullptr;
        {
            const FileSizeLimit limit(64);
            question->confirmButton()->click();
            dialog = waitForTopRoute<KyvDialog>(navigator());
        }
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), u"Setting not saved"_s);
        QCOMPARE(SupportFixture::storedConfigText().value(), before);
        dialog->okButton()->click();
        QTRY_COMPARE(navigator()->topRoute(), static_cast<Route *>(page));

        QSignalSpy reloaded(screen, &SupportScreen::servicesLoaded);
        page->resetButton()->click();
        question = waitForTopRoute<ConfirmationDialog>(navigator());
        QVERIFY(question);
        question->confirmButton()->click();
        QTRY_COMPARE(reloaded.count(), 1);
        QCOMPARE(navigator()->topRoute(), static_cast<Route *>(screen));
        QCOMPARE(rowTexts(*screen),
                 (QStringList{u"Use with zeta-portal"_s, u"Installation & configuration"_s}));
        Json expected = twoServices();
        expected["server"].erase("nordbank");
        QCOMPARE(QString::fromStdString(SupportFixture::storedConfig().dump()),
                 QString::fromStdString(expected.dump()));
        // The database keeps the service.
        QCOMPARE(awaitTask(KyvDatabase::instance().getServiceByServiceId(u"nordbank"_s)).serviceName,
                 u"Nordbank Online"_s);
    }
};

KYV_TEST_MAIN(TestSupportScreen)
#include "test_support_screen.moc"
