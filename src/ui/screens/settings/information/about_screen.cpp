#include "ui/screens/settings/information/about_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "base/url_opener.h"
#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/divider.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/wrapped_label.h"
#include "utils/app_localizations.h"
#include "utils/utils_channel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"AboutScreen"_s);
    return l;
}

constexpr int logoSize = 48;
constexpr int titleSize = 25;
constexpr double titleShare = 0.5;
constexpr double detailsIndentShare = 0.19;
} // namespace

AboutScreen::AboutScreen(QString productSite, bool dark, QWidget *parent)
    : FramedScreen(&AppLocalizations::about, dark, TitleBar::Leading::Back, parent)
    , _productSite(std::move(productSite))
    , _title(new WrappedLabel(&AppLocalizations::orvalis_for_web_services,
                              Styles::h1Header(dark).withSize(titleSize), u"aboutTitle"_s))
    , _details(new QWidget)
    , _version(new WrappedLabel(QString(), Styles::h1Header(dark), u"aboutVersion"_s))
    , _buildTimeLabel(new WrappedLabel(QString(), Styles::tinyMedium(dark), u"aboutBuildTime"_s))
    , _copyright(new WrappedLabel(&AppLocalizations::copyright_morvane, Styles::tinyMedium(dark),
                                  u"aboutCopyright"_s))
    , _moreInformation(new KyvOutlinedButton(
          QString(), &AppLocalizations::more_information, KyvColors::color(KyvColors::darkBlueGrey),
          KyvColors::color(KyvColors::white), [this] {
              startDetached(UrlOpener::open(_productSite), logger(), u"Opening the product's web site"_s);
          }))
{
    setObjectName(u"aboutScreen"_s);
    _moreInformation->setObjectName(u"aboutMoreInformationButton"_s);
    _moreInformation->setTextStyle(Styles::tinyMedium(false));
    _moreInformation->setContentPadding(QMargins(13, 5, 13, 5));
    _moreInformation->setStretch(false);

    auto *logo = new QLabel;
    logo->setObjectName(u"aboutLogo"_s);
    logo->setFixedSize(logoSize, logoSize);
    logo->setPixmap(KyvAssets::pixmap(KyvAssets::logo(dark), QSize(logoSize, logoSize), std::nullopt,
                                      devicePixelRatioF()));
    LanguageBinding::setAccessibleName(logo, &AppLocalizations::orvalis);
    auto *head = new QHBoxLayout;
    head->setSpacing(0);
    head->addStretch(1);
    head->addWidget(logo, 0, Qt::AlignVCenter);
    head->addSpacing(15);
    head->addWidget(_title, 0, Qt::AlignVCenter);
    head->addStretch(1);

    auto *divider = new Divider(KyvColors::color(dark ? KyvColors::white : KyvColors::black));
    divider->setObjectName(u"aboutDivider"_s);

    auto *details = new QVBoxLayout(_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    details->addSpacing(20);
    details->addWidget(_version);
    details->addSpacing(10);
    details->addWidget(_buildTimeLabel);
    details->addSpacing(10);
    details->addWidget(_copyright);
    details->addSpacing(20);
    details->addWidget(_moreInformation, 0, Qt::AlignLeft);
    _details->hide();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(20);
    column->addLayout(head);
    column->addSpacing(20);
    column->addWidget(divider);
    column->addWidget(_details);
    frame()->setScrollableContent(content, QMargins());

    startDetached(_getVersionInformation(), logger(), u"Reading the version information"_s);
}

GuardedTask<void> AboutScreen::_getVersionInformation()
{
    // A version "1.2.3+45" carries its build number after the plus sign.
    const QString version = QCoreApplication::applicationVersion().section(u'+', 0, 0);
    const QString buildTime = co_await UtilsChannel::instance().getBuildTime();
    _appVersion = version;
    _buildTime = buildTime;
    LanguageBinding::setText(_version,
                             [this] { return AppLocalizations::of().version() + u' ' + _appVersion; });
    _buildTimeLabel->setText(_buildTime);
    _loaded = true;
    _details->show();
    emit versionInformationLoaded();
}

void AboutScreen::resizeEvent(QResizeEvent *event)
{
    FramedScreen::resizeEvent(event);
    // The title's box is half the screen wide; the details are indented by 19 % of its width.
    _title->setFixedWidth(qMax(1, qRound(width() * titleShare)));
    _details->layout()->setContentsMargins(qRound(width() * detailsIndentShare), 0,
                                           Styles::pagePadding().right(), 0);
}
