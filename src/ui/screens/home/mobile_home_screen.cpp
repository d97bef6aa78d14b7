#include "ui/screens/home/mobile_home_screen.h"

#include "ui/navigator.h"
#include "ui/screens/home/qr_code_scanner_screen.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/drawer/material_drawer.h"
#include "ui/widgets/logo_disc_button.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/title_bar.h"
#include "ui/widgets/wrapped_label.h"
#include "utils/app_localizations.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MobileHomeScreen::MobileHomeScreen(bool dark, QWidget *parent)
    : QWidget(parent)
    , _dark(dark)
    , _frame(new PageFrame(&AppLocalizations::scan_qr_code, dark, TitleBar::Leading::Menu))
    , _body(new QWidget)
{
    setObjectName(u"mobileHomeScreen"_s);
    _frame->titleBar()->setObjectName(u"homeTitleBar"_s);
    _body->setObjectName(u"homeBody"_s);

    _disc = new LogoDiscButton(u"assets/icons/qr_code_scanner.svg"_s, &AppLocalizations::scan_qr_code, dark,
                               KyvColors::accent(dark), [this] { openQrCodeScannerScreen(); });
    _disc->setObjectName(u"homeScannerDisc"_s);
    _informationBox = new QWidget;
    _information = new WrappedLabel(&AppLocalizations::qr_code_information_text, Styles::body(dark),
                                    u"homeQrCodeInformation"_s);
    _information->setAlignment(Qt::AlignCenter);
    auto *box = new QVBoxLayout(_informationBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(_information, 0, Qt::AlignCenter);

    // The disc and the explanation scroll when the screen is too low for them.
    auto *content = new QWidget;
    auto *centred = new QVBoxLayout(content);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->setSpacing(0);
    centred->addStretch(1);
    centred->addWidget(_disc, 0, Qt::AlignHCenter);
    centred->addWidget(_informationBox);
    centred->addStretch(1);
    auto *scroll = new ScrollViewWithIndicators(content);
    scroll->setObjectName(u"homeScroll"_s);

    _scan = new FilledTextButton(
        &AppLocalizations::scan_qr_code_button, [this] { openQrCodeScannerScreen(); }, dark);
    _scan->setObjectName(u"homeScanButton"_s);

    auto *column = new QVBoxLayout(_body);
    column->setSpacing(0);
    column->addWidget(scroll, 1);
    column->addWidget(_scan);
    _frame->setContent(_body);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);
    connect(_frame, &PageFrame::menuRequested, this, &MobileHomeScreen::openDrawer);
}

TitleBar *MobileHomeScreen::titleBar() const
{
    return _frame->titleBar();
}

MaterialDrawer *MobileHomeScreen::drawer() const
{
    return MaterialDrawer::of(this, _dark);
}

void MobileHomeScreen::openDrawer()
{
    if (MaterialDrawer *menu = drawer())
        menu->openIn(this, titleBar()->leadingButton());
}

void MobileHomeScreen::openQrCodeScannerScreen()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    navigator->pushDetached(new QrCodeScannerScreen(_dark));
}

void MobileHomeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The keyboard starts on the menu button, so that Ctrl+M and Tab work from the start.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        titleBar()->leadingButton()->setFocus(Qt::OtherFocusReason);
}

void MobileHomeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sizes follow the screen: the sides padded by 5 % of its width and the bottom by 5 % of its height;
    // the disc 30 % of its height with the picture 15 % tall, and the explanation's box 30 % tall.
    const int side = qRound(width() * 0.05);
    _body->layout()->setContentsMargins(side, 0, side, qRound(height() * 0.05));
    _disc->setSizes(qRound(height() * 0.3), qRound(height() * 0.15));
    _informationBox->setFixedHeight(qRound(height() * 0.3));
}
