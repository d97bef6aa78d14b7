#pragma once

#include "base/url_opener.h"
#include "platform/kyv_client.h"
#include "platform/mail_composer.h"
#include "support/await_task.h"
#include "support/kyv_database_fixture.h"
#include "support/test_app.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "utils/app_localizations.h"
#include "utils/kyv_errors.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/settings_helper.h"
#include "utils/utils_channel.h"

#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

// The support screens' tests: English texts on a Linux desktop, a new database file, no stored
// preferences and a new main window for each test. Links that the platform cannot open (none can on the
// offscreen platform) and support mails are recorded instead of shown.
class SupportFixture
{
public:
    using Json = nlohmann::ordered_json;

    // A mail handed to the desktop's composer, with the engine log file's text at that moment.
    struct RecordedMail
    {
        SupportMail mail;
        QString engineLog;
        bool engineLogExisted = false;
    };

    class RecordingComposer : public MailComposer
    {
    public:
        QList<RecordedMail> mails;

        QCoro::Task<void> compose(SupportMail mail, QWidget *) override
        {
            QFile file(mail.attachments.value(1));
            RecordedMail recorded{mail, QString(), file.open(QIODevice::ReadOnly)};
            recorded.engineLog = QString::fromUtf8(file.readAll());
            mails << recorded;
            co_return;
        }
    };

    std::unique_ptr<MainWindow> window;
    // The links that were to be opened, in order.
    QStringList links;
    std::shared_ptr<RecordingComposer> composer = std::make_shared<RecordingComposer>();

    Navigator *navigator() const { return window->navigator(); }

    // Once, before the tests.
    static void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KYVErrors::setCurrent(QLocale(QLocale::English));
    }

    // Before each test. False when the window is not shown.
    bool init()
    {
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
        KyvDatabaseFixture::openNewDatabase();
        QSettings &settings = SettingsHelper::loadSharedPreferences();
        settings.clear();
        settings.sync();
        links.clear();
        composer->mails.clear();
        UrlOpener::setUnopenedLinkHandler([this](QString url) { return _record(links, std::move(url)); });
        UtilsChannel::instance().setDesktopMailComposer(composer);
        return showTestWindow(window);
    }

    // After each test.
    void cleanup()
    {
        closeTestWindow(window);
        UrlOpener::setUnopenedLinkHandler({});
        UtilsChannel::instance().setDesktopMailComposer(nullptr);
    }

    // Once, after the tests.
    static void cleanupTestCase()
    {
        KyvClient::simulatePlatformForTesting(std::nullopt);
        KyvDatabaseFixture::removeDatabaseFiles();
    }

    // A service's server configuration: its name and a customization with the required keys and `lines`.
    static Json serverConfig(const QString &name, const QStringList &lines = {})
    {
        QStringList all{QStringLiteral("lumex.baseColor = #0277A6"),
                        QStringLiteral("lumex.verticalBackground = AAAA"),
                        QStringLiteral("lumex.horizontalBackground = AAAA")};
        all << lines;
        return customizedServerConfig(name, all);
    }

    // The same with exactly `lines` as the customization.
    static Json customizedServerConfig(const QString &name, const QStringList &lines)
    {
        Json config = Json::object();
        config["name"] = name.toStdString();
        config["clientCustomization"] = lines.join(u'\n').toUtf8().toBase64().toStdString();
        return config;
    }

    static void storeConfigText(const QString &text) { awaitTask(AppSettings::saveEncodedConfig(text)); }
    static void storeConfig(const Json &config) { storeConfigText(QString::fromStdString(config.dump())); }
    static std::optional<QString> storedConfigText() { return awaitTask(AppSettings::loadEncodedConfig()); }
    static Json storedConfig() { return Json::parse(storedConfigText().value_or(QString()).toStdString()); }

private:
    static QCoro::Task<void> _record(QStringList &into, QString url)
    {
        into << url;
        co_return;
    }
};
