#include "ui/screens/settings/support/support_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "model/client_customization_factory.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/kyv_database_exception.h"
#include "model/sdk/json_reader.h"
#include "platform/kyv_client.h"
#include "ui/navigator.h"
#include "ui/screens/settings/support/service_support_screen.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/menu_row.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"SupportScreen"_s);
    return l;
}

// The stored configuration's "server" object: service identifiers to their server configurations.
// Raises a std::exception when there is none or it cannot be read.
QCoro::Task<Json> loadServerConfigs()
{
    const std::optional<QString> stored = co_await AppSettings::loadEncodedConfig();
    if (!stored)
        co_return Json::object();
    const Json config = JsonReader::decode(*stored);
    if (!config.is_object() || !config.contains("server") || !config["server"].is_object())
        throw std::runtime_error("The configuration has no object \"server\"");
    co_return config["server"];
}

bool sameServices(const QList<Service> &a, const QList<Service> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].serviceId != b[i].serviceId || a[i].serviceName != b[i].serviceName)
            return false;
    }
    return true;
}
} // namespace

SupportScreen::SupportScreen(QWidget *parent)
    : FramedScreen(&AppLocalizations::support, darkModeOn(), TitleBar::Leading::Back, parent)
{
    setObjectName(u"supportScreen"_s);
    // The body stays empty while the list loads.
    startDetached(_reload(), logger(), u"Loading the services"_s);
}

QWidget *SupportScreen::initialFocusWidget()
{
    return _rows.isEmpty() ? Screen::initialFocusWidget() : _rows.first();
}

GuardedTask<void> SupportScreen::_reload()
{
    const int load = ++_loads;
    const QList<Service> services = co_await _loadServices();
    if (load != _loads)
        co_return;
    const bool first = _loading;
    _loading = false;
    if (first || !sameServices(services, _services))
        _showServices(services);
    logger().debug(u"Support services listed: "_s + QString::number(services.size()));
    emit servicesLoaded();
}

QCoro::Task<QList<Service>> SupportScreen::_loadServices()
{
    QList<Service> services;
    std::optional<QString> failure;
    try {
        const Json servers = co_await loadServerConfigs();
        for (const auto &[serviceId, serverConfig] : servers.items()) {
            const QString id = QString::fromStdString(serviceId);
            std::optional<Service> known;
            try {
                known = co_await KyvDatabase::instance().getServiceByServiceId(id);
            } catch (const KyvDatabaseException &) {
                // Not in the database: listed under its identifier.
            }
            services << known.value_or(Service(id, id));
        }
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        logger().error(u"Error while reading services from encodedConfig: "_s + *failure,
                       StackTrace::current());
        services.clear();
    }
    co_return services;
}

void SupportScreen::_showServices(const QList<Service> &services)
{
    // The keyboard stays on the row of the same service, else on the row at the same place; on the first
    // list it moves from the page to the first row.
    const QWidget *focused = QApplication::focusWidget();
    const bool focusOnPage = _rows.isEmpty() && focused && (focused == this || isAncestorOf(focused));
    int focusedIndex = focusOnPage ? 0 : -1;
    QString focusedId;
    for (qsizetype i = 0; i < _rows.size(); ++i) {
        if (_rows[i]->hasFocus()) {
            focusedIndex = int(i);
            if (i < _services.size())
                focusedId = _services[i].serviceId;
        }
    }
    _services = services;
    _rows.clear();

    for (qsizetype i = 0; i < services.size(); ++i)
        _rows << _row(
            [name = services[i].serviceName] { return AppLocalizations::of().use_with() + u' ' + name; },
            u"assets/icons/language.svg"_s, u"supportServiceRow%1"_s.arg(i), services[i]);
    _rows << _row(&AppLocalizations::installation_and_configuration, u"assets/icons/help.svg"_s,
                  u"supportInstallationRow"_s, std::nullopt);

    auto *heading = new QLabel;
    LanguageBinding::setText(heading, &AppLocalizations::what_do_you_need_support_with);
    heading->setObjectName(u"supportHeading"_s);
    heading->setWordWrap(true);
    heading->setTextFormat(Qt::PlainText);
    heading->setContentsMargins(20, 20, 20, 15);
    Styles::bodyMedium(isDark()).applyTo(heading);

    auto *divider = new QWidget;
    divider->setObjectName(u"supportDivider"_s);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, KyvColors::color(KyvColors::lightGrey));
    divider->setPalette(palette);

    auto *list = new QWidget;
    list->setObjectName(u"supportList"_s);
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 10);
    listLayout->setSpacing(0);
    for (MenuRow *row : std::as_const(_rows))
        listLayout->addWidget(row);
    listLayout->addStretch(1);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(heading);
    column->addWidget(divider);
    column->addWidget(new ScrollViewWithIndicators(list), 1);
    frame()->setContent(content);

    if (focusedIndex >= 0) {
        qsizetype target = std::min<qsizetype>(focusedIndex, _rows.size() - 1);
        for (qsizetype i = 0; i < _services.size(); ++i) {
            if (!focusedId.isEmpty() && _services[i].serviceId == focusedId)
                target = i;
        }
        _rows[target]->setFocus(Qt::OtherFocusReason);
    }
}

MenuRow *SupportScreen::_row(const LocalizedText &text, const QString &icon, const QString &name,
                             std::optional<Service> service)
{
    auto *row = new MenuRow(text, isDark(), MenuRow::defaultIndent, icon);
    row->setObjectName(name);
    connect(row, &MenuRow::clicked, this, [this, service] {
        startDetached(_openServiceSupportScreen(service), logger(), u"Opening a support page"_s);
    });
    return row;
}

GuardedTask<void> SupportScreen::_openServiceSupportScreen(std::optional<Service> service)
{
    // One page at a time: a second tap while the first one opens does nothing.
    if (_opening)
        co_return;
    _opening = true;
    SupportContacts contacts;
    if (service)
        contacts = co_await _loadSupportContacts(*service);
    Navigator *navigator = this->navigator();
    if (!navigator) {
        _opening = false;
        co_return;
    }
    QCoro::Task<std::optional<QVariant>> shown = navigator->push(new ServiceSupportScreen(service, contacts));
    _opening = false;
    co_await std::move(shown);
    GuardedTask<void> reloading = _reload();
    co_await std::move(reloading);
}

QCoro::Task<SupportContacts> SupportScreen::_loadSupportContacts(Service service)
{
    SupportContacts contacts;
    std::optional<QString> failure;
    try {
        const Json servers = co_await loadServerConfigs();
        const auto entry = servers.find(service.serviceId.toStdString());
        if (entry == servers.end())
            throw std::runtime_error("The configuration has no entry for the service");
        const ClientCustomization customization = ClientCustomizationFactory::fromServerConfig(*entry);
        contacts.supportText = customization.supportText();
        contacts.supportMail = customization.supportMail();
        contacts.supportHotline = customization.supportHotline();
        contacts.supportFaq = customization.supportFaq();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        logger().error(u"Error while loading ClientCustomization for service with ID "_s + service.serviceId +
                           u": "_s + *failure,
                       StackTrace::current());
        contacts = {};
    }
    co_return contacts;
}
