#include "ui/screens/settings/information/open_source_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_api_handler.h"
#include "logic/handlers/get_oss_licenses_handler.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/divider.h"
#include "ui/widgets/information/license_widget.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/page_frame.h"
#include "utils/app_localizations.h"
#include "utils/licenses/oss_packages.h"

#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"OpenSourceScreen"_s);
    return l;
}

constexpr int listIndent = 10;
} // namespace

OpenSourceScreen::OpenSourceScreen(bool dark, QList<OssPackage> packages, QWidget *parent)
    : FramedScreen(&AppLocalizations::open_source, dark, TitleBar::Leading::Back, parent)
    , _loadingAnimation(new LoadingAnimationWidget)
{
    setObjectName(u"openSourceScreen"_s);
    _loadingAnimation->setObjectName(u"openSourceLoadingAnimation"_s);
    frame()->setContent(_loadingAnimation);
    startDetached(_load(std::move(packages)), logger(), u"Loading the licences"_s);
}

QList<OssPackage> OpenSourceScreen::defaultPackages()
{
    return OssPackages::all();
}

GuardedTask<void> OpenSourceScreen::_load(QList<OssPackage> packages)
{
    QList<License> licenses = co_await _getLicenses(std::move(packages));
    _licenses = std::move(licenses);
    _loading = false;
    _showLicenses();
    emit licensesLoaded();
}

QCoro::Task<QList<License>> OpenSourceScreen::_getLicenses(QList<OssPackage> packages)
{
    QList<License> licenses;
    for (const OssPackage &package : std::as_const(packages))
        licenses << License::fromPackage(package);
    licenses << co_await _getSdkLicenses();
    co_return License::sortedByName(std::move(licenses));
}

QCoro::Task<QList<License>> OpenSourceScreen::_getSdkLicenses()
{
    // The engine is closed on every way out; a failure of closing it counts like any other. (A catch
    // handler cannot await, so closing after a failure follows it.)
    QList<License> licenses;
    std::optional<QString> failure;
    try {
        co_await GetApiHandler().handle();
        const OssLicensesDTO answer = co_await GetOssLicensesHandler().handle();
        for (const OssLicensesInformationDTO &information :
             answer.ossLicenses.value_or(QList<OssLicensesInformationDTO>()))
            licenses << License::fromOssLicensesInformationDTO(information);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    try {
        co_await CloseApiHandler().handle();
    } catch (const std::exception &e) {
        if (!failure)
            failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        logger().error(u"Could not get SDK licenses: "_s + *failure);
        co_return QList<License>();
    }
    co_return licenses;
}

void OpenSourceScreen::_showLicenses()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const License &license : std::as_const(_licenses)) {
        auto *widget = new LicenseWidget(license, isDark());
        _widgets << widget;
        column->addWidget(widget);
        auto *divider = new Divider(KyvColors::color(isDark() ? KyvColors::white : KyvColors::panelGrey));
        divider->setObjectName(u"licenseDivider"_s);
        column->addWidget(divider);
    }
    frame()->setScrollableContent(content, QMargins(listIndent, 0, listIndent, 0));
    _loadingAnimation = nullptr;
}
