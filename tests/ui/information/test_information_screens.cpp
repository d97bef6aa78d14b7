// The information menu and its pages: the menu's rows in English and German and the page each opens;
// the about page before and after its version information has loaded; the licence list (sorted by
// name in lower case, the client's own packages kept whatever the engine does, the engine closed on every
// way out) and a licence row opened and closed; the privacy statement's and the imprint's headings.
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/fake_utils_host.h"
#include "support/key_screen_fixture.h"
#include "support/link_catcher.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/settings/information/about_screen.h"
#include "ui/screens/settings/information/imprint_screen.h"
#include "ui/screens/settings/information/information_screen.h"
#include "ui/screens/settings/information/open_source_screen.h"
#include "ui/screens/settings/information/privacy_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/collapsible_section.h"
#include "ui/widgets/information/license_widget.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/menu_row.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/title_bar.h"
#include "utils/app_localizations.h"
#include "utils/utils_channel.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <qcoro/qcorosignal.h>

#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {
QStringList namesOf(const QList<License> &licenses)
{
    QStringList names;
    for (const License &license : licenses)
        names << license.name;
    return names;
}

QAccessible::Role roleOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

// A phone host whose build time comes only when the test lets it.
class Gate : public QObject
{
    Q_OBJECT

signals:
    void opened();
};

class SlowHost : public FakeUtilsHost
{
public:
    Gate gate;

    QCoro::Task<QString> getBuildTime() override
    {
        co_await qCoro(&gate, &Gate::opened);
        co_return buildTime;
    }
};
} // namespace

class TestInformationScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    ScreenOutcome _outcome;

    template <typename T>
    T *push(T *screen)
    {
        pushScreen(_window->navigator(), screen, _outcome);
        return QTest::qWaitFor([screen] { return screen->isVisible(); }) ? screen : nullptr;
    }

private slots:
    void initTestCase() { KeyScreenFixture::initTestCase(); }
    void init() { QVERIFY(KeyScreenFixture::init(_window)); }

    void cleanup()
    {
        KeyScreenFixture::cleanup(_window);
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
        UtilsChannel::instance().setHost(nullptr);
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
    }

    void cleanupTestCase() { KeyScreenFixture::cleanupTestCase(); }

    void informationRows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English") << u"en"_s
                                 << QStringList{u"Introduction"_s, u"About"_s, u"Open Source"_s, u"Privacy"_s,
                                                u"Imprint"_s};
        QTest::newRow("German") << u"de"_s
                                << QStringList{u"Einführung"_s, u"Über diese App"_s, u"Open Source"_s,
                                               u"Datenschutz"_s, u"Impressum"_s};
    }

    // The five rows in their order, each opening its page on a click or Enter.
    void informationRows()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        AppLocalizations::setCurrent(QLocale(language));
        auto *screen = push(new InformationScreen(7));
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), u"informationScreen"_s);
        QCOMPARE(screen->frame()->titleBar()->title(), AppLocalizations::of().information());
        const QList<MenuRow *> rows = screen->rows();
        QStringList shown;
        for (MenuRow *row : rows) {
            shown << row->text();
            QCOMPARE(row->accessibleName(), row->text());
            QVERIFY(row->focusPolicy() & Qt::TabFocus);
        }
        QCOMPARE(shown, texts);

        const QStringList pages{u"introductionScreen"_s, u"aboutScreen"_s, u"openSourceScreen"_s,
                                u"privacyScreen"_s, u"imprintScreen"_s};
        Navigator *navigator = _window->navigator();
        for (int i = 0; i < rows.size(); ++i) {
            if (i % 2 == 0) {
                QTest::mouseClick(rows[i], Qt::LeftButton);
            } else {
                rows[i]->setFocus(Qt::TabFocusReason);
                QTest::keyClick(rows[i], Qt::Key_Return);
            }
            QTRY_COMPARE(navigator->topRoute()->objectName(), pages[i]);
            auto *page = qobject_cast<Screen *>(navigator->topRoute());
            QTRY_VERIFY(page->isVisible());
            page->close(QVariant());
            QTRY_COMPARE(navigator->topRoute(), screen);
        }
    }

    void aboutShowsTheVersionOnceLoaded()
    {
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
        auto host = std::make_shared<SlowHost>();
        host->buildTime = u"24.12.2026 18:00:00"_s;
        UtilsChannel::instance().setHost(host);
        const QString version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(u"1.2.3+45"_s);
        auto *screen = push(new AboutScreen(u"https://www.morvane.example/orvalis"_s));
        QCoreApplication::setApplicationVersion(version);
        QVERIFY(screen);
        QCOMPARE(screen->titleLabel()->text(), u"Orvalis for Web Services"_s);
        // Nothing below the divider until the build time is known.
        QVERIFY(!screen->details()->isVisible());
        QVERIFY(screen->appVersion().isEmpty() && screen->buildTime().isEmpty());

        emit host->gate.opened();
        QTRY_VERIFY(screen->isVersionInformationLoaded());
        QVERIFY(screen->details()->isVisible());
        QCOMPARE(screen->versionLabel()->text(), u"Version 1.2.3"_s);
        QCOMPARE(screen->buildTimeLabel()->text(), u"24.12.2026 18:00:00"_s);
        QCOMPARE(screen->copyrightLabel()->text(), AppLocalizations::of().copyright_morvane());

        LinkCatcher catcher;
        KyvButton *more = screen->moreInformationButton();
        QCOMPARE(more->accessibleName(), u"More information"_s);
        more->setFocus(Qt::TabFocusReason);
        QTest::keyClick(more, Qt::Key_Space);
        QTRY_COMPARE(catcher.opened, QList<QUrl>{QUrl(u"https://www.morvane.example/orvalis"_s)});
    }

    void licenseList_data()
    {
        QTest::addColumn<Json>("scenario"); // null: no scenario
        QTest::addColumn<bool>("engineLicenses");
        QTest::addColumn<bool>("logged"); // "Could not get SDK licenses: ..."
        const auto failAt = [](const char *entryPoint) {
            return Json{{"errors", Json::array({Json{{"at", entryPoint}, {"code", 650010}}})}};
        };
        QTest::newRow("engine answers") << Json() << true << false;
        QTest::newRow("getOssLicenses fails") << failAt("getOssLicenses") << false << true;
        QTest::newRow("licence without text")
            << Json{{"errors",
                     Json::array(
                         {Json{{"at", "getOssLicenses"},
                               {"answer", Json{{"success", true},
                                               {"oss-licenses",
                                                Json::array({Json{{"name", "x"}, {"version", "1"}}})}}}}})}}
            << false << true;
        QTest::newRow("opening fails") << failAt("getUnprovisionedApi") << false << true;
        QTest::newRow("closing fails") << failAt("closeApi") << false << true;
    }

    // The client's packages "b", "A" and "c" come first as "A", "b", "c" and stay whatever the engine
    // does; the engine is closed after every call to it.
    void licenseList()
    {
        QFETCH(Json, scenario);
        QFETCH(bool, engineLicenses);
        QFETCH(bool, logged);
        if (!scenario.is_null())
            SimEngine::useScenario(scenario);
        const LogCapture log;
        const QList<OssPackage> packages{{u"b"_s, u"2"_s, u"B licence"_s},
                                         {u"A"_s, u"1"_s, u"A licence"_s},
                                         {u"c"_s, u"3"_s, u"C licence"_s}};
        auto *screen = push(new OpenSourceScreen(false, packages));
        QVERIFY(screen);
        QTRY_VERIFY(!screen->isLoading());
        const QStringList names = namesOf(screen->licenses());
        if (engineLicenses) {
            QVERIFY(names.size() > 3);
            QVERIFY(names.contains(u"libsodium"_s));
        } else {
            QCOMPARE(names, (QStringList{u"A"_s, u"b"_s, u"c"_s}));
        }
        for (qsizetype i = 1; i < names.size(); ++i)
            QVERIFY2(names[i - 1].toLower() <= names[i].toLower(), qPrintable(names.join(u", "_s)));
        QCOMPARE(screen->licenseWidgets().size(), names.size());
        QCOMPARE(screen->licenses()[0].toString(), u"{name: A, version: 1, license: A licence}"_s);
        QCOMPARE(SimEngine::journalCalls().last(), u"closeApi"_s);
        const QStringList errors =
            log.records(u"ERROR"_s).filter(u"[OpenSourceScreen] Could not get SDK licenses: "_s);
        QCOMPARE(errors.size(), logged ? 1 : 0);
    }

    void withoutEngineLibrary()
    {
        KyvSdk::instance().setTransport(
            std::make_shared<LibraryEngineTransport>(SimEngine::home() + u"/missing.so"_s));
        const LogCapture log;
        const QList<License> licenses =
            awaitTask(OpenSourceScreen::_getLicenses({{u"Qt"_s, u"6"_s, u"LGPL"_s}}));
        QCOMPARE(namesOf(licenses), QStringList{u"Qt"_s});
        QCOMPARE(log.records(u"ERROR"_s).filter(u"Could not get SDK licenses: "_s).size(), 1);
    }

    // The client's own list, as the build made it: every library and asset it ships, with a version and
    // a licence text.
    void clientPackages()
    {
        const QList<OssPackage> packages = OpenSourceScreen::defaultPackages();
        QStringList names;
        for (const OssPackage &package : packages) {
            names << package.name;
            QVERIFY2(!package.license.isEmpty(), qPrintable(package.name));
        }
        for (const QString &shipped :
             {u"Qt"_s, u"QCoro"_s, u"QtKeychain"_s, u"SQLite"_s, u"nlohmann JSON"_s, u"PCRE2"_s, u"zlib"_s,
              u"zxcvbn"_s, u"Roboto"_s, u"Material Design icons"_s})
            QVERIFY2(names.contains(shipped), qPrintable(shipped));
        for (const OssPackage &package : packages) {
            if (package.name == u"Qt"_s)
                QCOMPARE(package.version, QString::fromLatin1(QT_VERSION_STR));
            if (package.name == u"Material Design icons"_s)
                QVERIFY(package.license.contains(u"Apache License"_s));
        }
    }

    // A licence row opens and closes by a click and by the keyboard; open, it shows the licence text.
    void licenseRow()
    {
        auto *screen = push(new OpenSourceScreen(true, {{u"zlib"_s, u"1.3"_s, u"The zlib licence text"_s}}));
        QVERIFY(screen);
        QTRY_VERIFY(!screen->isLoading());
        LicenseWidget *row = nullptr;
        for (LicenseWidget *widget : screen->licenseWidgets()) {
            if (widget->license().name == u"zlib"_s)
                row = widget;
        }
        QVERIFY(row);
        QAbstractButton *header = row->section()->header();
        QCOMPARE(header->accessibleName(), u"zlib"_s);
        QCOMPARE(header->accessibleDescription(), u"1.3"_s);
        QVERIFY(header->focusPolicy() & Qt::TabFocus);
        QVERIFY(!row->isExpanded());
        QVERIFY(!row->textLabel());

        QTest::mouseClick(header, Qt::LeftButton);
        QVERIFY(row->isExpanded());
        QVERIFY(row->textLabel());
        QTRY_VERIFY(row->textLabel()->isVisible());
        QCOMPARE(row->textLabel()->text(), u"The zlib licence text"_s);
        header->setFocus(Qt::TabFocusReason);
        QTest::keyClick(header, Qt::Key_Space);
        QVERIFY(!row->isExpanded());
        QTRY_VERIFY(!row->textLabel()->isVisible());
        QTest::keyClick(header, Qt::Key_Return);
        QVERIFY(row->isExpanded());
    }

    void privacyStatement()
    {
        auto *screen = push(new PrivacyScreen());
        QVERIFY(screen);
        QVERIFY(!screen->frame()->titleBar()->isCentred());
        const QList<QLabel *> parts = screen->parts();
        QCOMPARE(parts.size(), 34);
        QCOMPARE(parts[0]->text(), AppLocalizations::of().data_protection_00());
        QCOMPARE(parts[4]->text(), AppLocalizations::of().data_protection_04());
        QCOMPARE(parts[33]->text(), AppLocalizations::of().data_protection_33());
        const QList<int> headings{0, 1, 3, 5, 7, 9, 11, 12, 14, 15, 17, 19, 21, 23, 25, 27, 29, 31};
        for (int i = 0; i < parts.size(); ++i) {
            const bool heading = headings.contains(i);
            QCOMPARE(roleOf(parts[i]) == QAccessible::Heading, heading);
            QCOMPARE(parts[i]->font().pixelSize(), heading ? 20 : 13);
        }
    }

    void imprint()
    {
        auto *screen = push(new ImprintScreen());
        QVERIFY(screen);
        QVERIFY(!screen->frame()->titleBar()->isCentred());
        const AppLocalizations &texts = AppLocalizations::of();
        QCOMPARE(screen->headingLabel()->text(), texts.publisher());
        QCOMPARE(roleOf(screen->headingLabel()), QAccessible::Heading);
        const QString data = screen->dataLabel()->text();
        QVERIFY(data.startsWith(texts.publisher_name() + u'\n' + texts.publisher_street()));
        QVERIFY(data.contains(texts.publisher_city() + u"\n\n"_s + texts.board_of_management() + u"\n\n"_s));
        QVERIFY(data.endsWith(texts.lei_no() + u'\n' + texts.weee_reg_no()));
        QCOMPARE(screen->logo()->width(), qRound(screen->width() * 0.6));
        QVERIFY(!screen->logo()->pixmap().isNull());
    }
};

KYV_TEST_MAIN(TestInformationScreens)
#include "test_information_screens.moc"
