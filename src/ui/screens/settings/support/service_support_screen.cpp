#include "ui/screens/settings/support/service_support_screen.h"

#include "base/app_paths.h"
#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "base/url_opener.h"
#include "model/activity.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/kyv_application_exception.h"
#include "model/exceptions/unknown_exception.h"
#include "model/sdk/json_reader.h"
#include "platform/kyv_client.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/outlined_text_button.h"
#include "ui/widgets/dialogs/confirmation_dialog.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/dialogs/setting_not_saved_dialog.h"
#include "ui/widgets/dialogs/support_hotline_dialog.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_frame.h"
#include "utils/app_localizations.h"
#include "utils/error_texts.h"
#include "utils/settings/app_settings.h"
#include "utils/utils_channel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ServiceSupportScreen"_s);
    return l;
}

// A contact that is set and not blank.
bool offered(const std::optional<QString> &contact)
{
    return contact && !contact->trimmed().isEmpty();
}

QString title(const std::optional<Service> &service)
{
    const AppLocalizations &texts = AppLocalizations::of();
    return service ? texts.support_for() + u" "_s + service->serviceName
                   : texts.support_installation_and_configuration();
}

QString introduction(const std::optional<Service> &service, const SupportContacts &contacts)
{
    const AppLocalizations &texts = AppLocalizations::of();
    if (!service)
        return texts.you_need_support_with_installation_or_configuration_of_this_application();
    return offered(contacts.supportText) ? *contacts.supportText
                                         : texts.do_you_need_assistance_in_using_this_service();
}

// Removes the engine log file of a support mail at the latest when its preparation ends, however it ends
// (the page left meanwhile included): the file exists only while the mail is prepared.
class SdkLogFileRemoval
{
public:
    SdkLogFileRemoval() = default;
    SdkLogFileRemoval(const SdkLogFileRemoval &) = delete;
    SdkLogFileRemoval &operator=(const SdkLogFileRemoval &) = delete;
    ~SdkLogFileRemoval() { removeNow(); }

    void removeNow()
    {
        if (!std::exchange(_pending, false))
            return;
        const QString path = ServiceSupportScreen::sdkLogFilePath();
        QFile::remove(path);
        QDir().rmdir(QFileInfo(path).path());
    }

private:
    bool _pending = true;
};
} // namespace

ServiceSupportScreen::ServiceSupportScreen(std::optional<Service> service, SupportContacts contacts,
                                           QWidget *parent)
    : FramedScreen([service] { return title(service); }, darkModeOn(), TitleBar::Leading::Back, parent)
    , _service(std::move(service))
    , _contacts(std::move(contacts))
    , _text(new QLabel)
{
    setObjectName(u"serviceSupportScreen"_s);
    LanguageBinding::setText(_text, [this] { return introduction(_service, _contacts); });

    _text->setObjectName(u"serviceSupportText"_s);
    _text->setWordWrap(true);
    _text->setTextFormat(Qt::PlainText);
    Styles::body(isDark()).applyTo(_text);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addWidget(_text);
    if (offered(_contacts.supportFaq)) {
        _faq = _filledButton(&AppLocalizations::frequently_asked_questions,
                             &AppLocalizations::frequently_asked_questions_semantic_label,
                             u"assets/icons/language.svg"_s, u"supportFaqButton"_s,
                             &ServiceSupportScreen::_openFaq);
        column->addWidget(_faq);
    }
    if (offered(_contacts.supportHotline)) {
        _hotline = _filledButton(&AppLocalizations::call_hotline,
                                 &AppLocalizations::call_hotline_semantic_label, u"assets/icons/phone.svg"_s,
                                 u"supportHotlineButton"_s, &ServiceSupportScreen::_callHotline);
        column->addWidget(_hotline);
    }
    _mail =
        _filledButton(&AppLocalizations::create_mail_with_log_data,
                      &AppLocalizations::create_mail_with_log_data_semantic_label, u"assets/icons/mail.svg"_s,
                      u"supportMailButton"_s, &ServiceSupportScreen::_createEMailWithLogData);
    column->addWidget(_mail);
    if (_service) {
        column->addSpacing(30 - column->spacing());
        _reset = new OutlinedTextButton(
            &AppLocalizations::reset_service, [this] { _run(_resetService(), u"Resetting the service"_s); },
            std::nullopt, isDark());
        _reset->setObjectName(u"supportResetServiceButton"_s);
        column->addWidget(_reset);
    }
    column->addStretch(1);
    frame()->setScrollableContent(content);
}

KyvButton *ServiceSupportScreen::_filledButton(const LocalizedText &text, const LocalizedText &accessibleName,
                                               const QString &icon, const QString &name,
                                               GuardedTask<void> (ServiceSupportScreen::*action)())
{
    auto *button = new FilledTextButton(
        text, [this, action, text] { _run((this->*action)(), text.text()); }, isDark());
    button->setObjectName(name);
    button->setIconAsset(icon);
    // After the button's own binding, which names it by its text.
    LanguageBinding::setAccessibleName(button, accessibleName);
    return button;
}

QList<KyvButton *> ServiceSupportScreen::buttons() const
{
    QList<KyvButton *> shown;
    for (KyvButton *button : {_faq, _hotline, _mail, _reset}) {
        if (button)
            shown << button;
    }
    return shown;
}

QWidget *ServiceSupportScreen::initialFocusWidget()
{
    return buttons().value(0, _mail);
}

void ServiceSupportScreen::_run(GuardedTask<void> task, const QString &what)
{
    // One action at a time: a second press while the first one's dialog is open does nothing.
    startDetachedUnlessBusy(std::move(task), this, _busy, logger(), what);
}

QString ServiceSupportScreen::recipient() const
{
    return offered(_contacts.supportMail) ? _contacts.supportMail->trimmed()
                                          : QString::fromLatin1(SupportContacts::productSupportMail);
}

QString ServiceSupportScreen::subject() const
{
    const QString request = AppLocalizations::of().support_request();
    return _service ? _service->serviceName + u": "_s + request : request;
}

QString ServiceSupportScreen::sdkLogFilePath()
{
    // A folder per process: the home window and a request may prepare a mail at the same time, and each
    // attaches and removes its own file under the same name.
    const QString folder = u"support-"_s + QString::number(QCoreApplication::applicationPid());
    return QDir(AppPaths::applicationSupportDirectory())
        .filePath(folder + u'/' + QString::fromLatin1(sdkLogFileName));
}

GuardedTask<void> ServiceSupportScreen::_openFaq()
{
    QCoro::Task<void> opening = UrlOpener::open(_contacts.supportFaq->trimmed());
    co_await std::move(opening);
}

GuardedTask<void> ServiceSupportScreen::_callHotline()
{
    const QString hotline = _contacts.supportHotline->trimmed();
    if (KyvClient::isDesktopClient()) {
        QCoro::Task<void> shown = SupportHotlineDialog::show(this, hotline);
        co_await std::move(shown);
        co_return;
    }
    // A telephone link holds no blanks; the number is shown with them.
    QString number = hotline;
    number.removeIf([](QChar c) { return c.isSpace(); });
    QCoro::Task<void> dialing = UrlOpener::open(u"tel://"_s + number);
    co_await std::move(dialing);
}

GuardedTask<void> ServiceSupportScreen::_createEMailWithLogData()
{
    const QString mailRecipient = recipient();
    const QString mailSubject = subject();
    const std::optional<QString> serviceId =
        _service ? std::optional<QString>(_service->serviceId) : std::nullopt;

    const QString appLog = co_await KyvLogger::getLogFile();
    SdkLogFileRemoval removeSdkLog;
    std::optional<KyvApplicationException> failure;
    QString sdkLog;
    try {
        sdkLog = co_await _saveSdkLogsToFile(serviceId);
    } catch (const KyvApplicationException &e) {
        failure = e;
    } catch (const std::exception &e) {
        failure = UnknownException::wrapping(e);
    }
    if (failure) {
        logger().error(u"Unable to write the engine logs for a support mail: "_s + failure->toString(),
                       StackTrace::current());
        removeSdkLog.removeNow();
        GuardedTask<void> shown = _showFailure(*failure);
        co_await std::move(shown);
        co_return;
    }

    std::exception_ptr mailFailure;
    try {
        QCoro::Task<void> mailing =
            UtilsChannel::instance().openEMailClient(mailRecipient, mailSubject, appLog, sdkLog, this);
        co_await std::move(mailing);
    } catch (const ObjectGone &) {
        throw;
    } catch (...) {
        mailFailure = std::current_exception();
    }
    removeSdkLog.removeNow();
    emit mailFinished();
    if (mailFailure)
        std::rethrow_exception(mailFailure);
}

QCoro::Task<QString> ServiceSupportScreen::_saveSdkLogsToFile(std::optional<QString> serviceId)
{
    const QList<Activity> activities = co_await KyvDatabase::instance().getActivities();
    QString text;
    for (const Activity &activity : activities) {
        if (serviceId && activity.serviceId != *serviceId)
            continue;
        text += u"\n"_s + activity.sdkLog;
    }
    const QString path = sdkLogFilePath();
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error((u"Cannot write "_s + path + u": "_s + file.errorString()).toStdString());
    co_return path;
}

GuardedTask<void> ServiceSupportScreen::_showFailure(KyvApplicationException failure)
{
    QCoro::Task<void> shown = KyvDialog::showAndWait(this, ErrorTexts::errorTitle(failure),
                                                     ErrorTexts::errorMessage(failure), isDark());
    co_await std::move(shown);
}

GuardedTask<void> ServiceSupportScreen::_resetService()
{
    if (!_service)
        co_return;
    const QString serviceId = _service->serviceId;
    QCoro::Task<bool> asking = ConfirmationDialog::ask(this, &AppLocalizations::reset_this_service, isDark());
    const bool confirmed = co_await std::move(asking);
    if (!confirmed)
        co_return;

    std::optional<QString> failure;
    bool saved = true;
    try {
        const std::optional<QString> stored = co_await AppSettings::loadEncodedConfig();
        if (!stored)
            throw std::runtime_error("There is no stored configuration");
        Json config = JsonReader::decode(*stored);
        if (!config.is_object() || !config.contains("server") || !config["server"].is_object())
            throw std::runtime_error("The configuration has no object \"server\"");
        config["server"].erase(serviceId.toStdString());
        saved = co_await AppSettings::saveEncodedConfig(JsonReader::dump(config));
        if (!saved)
            throw std::runtime_error("The configuration could not be saved");
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        logger().error(u"Error while resetting service with id "_s + serviceId + u": "_s + *failure,
                       StackTrace::current());
        // The service stays as it was; the user learns why.
        if (!saved)
            co_await SettingNotSavedDialog::show(this, isDark());
        co_return;
    }
    closeWithoutResult();
}
