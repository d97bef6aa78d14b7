#include "ui/screens/transaction/result_notification_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "platform/kyv_client.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"
#include "ui/widgets/transaction/transaction_page_layout.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"
#include "utils/utils_channel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ResultNotificationScreen"_s);
    return l;
}

// Used both between the fields and above the first one, so the gaps match.
constexpr int fieldSpacing = 15;

} // namespace

ResultNotificationScreen::ResultNotificationScreen(InputFieldList dataFields,
                                                   ClientCustomization clientCustomization, bool darkModeOn,
                                                   QWidget *parent)
    : Screen(parent)
    , _inputFields(std::move(dataFields))
    , _clientCustomization(std::move(clientCustomization))
    , _darkModeOn(darkModeOn)
{
    setObjectName(u"resultNotificationScreen"_s);
    setAccessibleName(u"Result"_s);
    if (KyvClient::isAndroid()) {
        startDetached(
            []() -> QCoro::Task<void> {
                const bool secure = co_await AppSettings::loadSecureScreen();
                if (secure)
                    co_await UtilsChannel::instance().secureScreen();
            }(),
            logger(), u"Securing the screen"_s);
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _page = new TransactionPageLayout(_clientCustomization, _darkModeOn, this);
    outer->addWidget(_page);

    auto *content = new QWidget;
    content->setObjectName(u"resultContent"_s);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, fieldSpacing, 0, 0);
    _dataFieldArea = new QWidget(content);
    _dataFieldArea->setObjectName(u"resultDataFieldArea"_s);
    _dataFieldLayout = new QVBoxLayout(_dataFieldArea);
    _dataFieldLayout->setSpacing(fieldSpacing);
    for (const std::shared_ptr<InputField> &field : std::as_const(_inputFields)) {
        // Nothing here goes anywhere: a change only asks for a new look, which the widgets draw themselves.
        InputFieldWidget *widget = InputFieldWidget::fromInputField(field, _clientCustomization);
        _inputFieldWidgets << widget;
        _dataFieldLayout->addWidget(widget);
    }
    _dataFieldArea->setVisible(
        std::any_of(_inputFields.begin(), _inputFields.end(),
                    [](const std::shared_ptr<InputField> &field) { return field && field->isShown(); }));
    contentLayout->addWidget(_dataFieldArea);
    contentLayout->addStretch(1);
    _page->setBody(new ScrollViewWithIndicators(content));

    _footerRow = new QWidget;
    _footerRow->setObjectName(u"resultFooter"_s);
    auto *footerLayout = new QHBoxLayout(_footerRow);
    const QColor foreground = KyvColors::serviceColor(
        _darkModeOn ? _clientCustomization.baseColorDark().value_or(_clientCustomization.baseColor())
                    : _clientCustomization.baseColor(),
        _darkModeOn);
    const QColor background =
        _darkModeOn ? KyvColors::color(KyvColors::darkBlueGrey) : KyvColors::color(KyvColors::white);
    _closeButton = new KyvOutlinedButton(
        QString(), &AppLocalizations::close, foreground, background, [this] { closeWithoutResult(); },
        _footerRow);
    _closeButton->setObjectName(u"resultCloseButton"_s);
    footerLayout->addWidget(_closeButton, 1, Qt::AlignVCenter);
    _page->setFooter(_footerRow);
    connect(_page, &TransactionPageLayout::displayPaddingChanged, this, [this] { _applyDisplayPadding(); });
    _applyDisplayPadding();
    connect(this, &Route::closed, this, [] {
        if (KyvClient::isDesktopClient() && UtilsChannel::instance().hasOnCloseHandler())
            UtilsChannel::instance().removeOnCloseHandler();
    });
}

ResultNotificationScreen::~ResultNotificationScreen()
{
    // Done on every Android device without reading the setting again, so it also runs when
    // protection was never turned on.
    if (KyvClient::isAndroid())
        startDetached(UtilsChannel::instance().unsecureScreen(), logger(), u"Unsecuring the screen"_s);
}

void ResultNotificationScreen::_applyDisplayPadding()
{
    const QMargins padding = _page->displayPadding();
    // Body and footer get the same left and right padding, so the button lines up with the fields:
    // a padding of 40 on both sides gives both layouts (40, 0, 40, 0). The top and bottom values
    // are not used.
    _dataFieldLayout->setContentsMargins(padding.left(), 0, padding.right(), 0);
    _footerRow->layout()->setContentsMargins(padding.left(), 0, padding.right(), 0);
}

void ResultNotificationScreen::onAccept()
{
    // On other platforms accepting does nothing, and the screen stays open.
    if (KyvClient::isDesktopClient())
        closeWithoutResult();
}

QWidget *ResultNotificationScreen::initialFocusWidget()
{
    // The screen itself, so that Enter reaches it.
    return this;
}
