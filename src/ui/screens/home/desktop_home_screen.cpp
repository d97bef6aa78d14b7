#include "ui/screens/home/desktop_home_screen.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/drawer/material_drawer.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/logo_disc.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/title_bar.h"
#include "utils/app_localizations.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DesktopHomeScreen::DesktopHomeScreen(bool dark, QWidget *parent)
    : QWidget(parent)
    , _dark(dark)
    , _frame(new PageFrame(&AppLocalizations::orvalis, dark, TitleBar::Leading::Menu))
    , _body(new QWidget)
    , _logo(new LogoDisc(KyvAssets::logo(dark), dark))
    , _hint(new QLabel)
{
    setObjectName(u"desktopHomeScreen"_s);
    _frame->titleBar()->setObjectName(u"homeTitleBar"_s);
    _body->setObjectName(u"homeBody"_s);
    _logo->setObjectName(u"homeLogo"_s);
    _hint->setObjectName(u"homeHint"_s);
    LanguageBinding::setText(_hint, &AppLocalizations::desktop_home_info);
    _hint->setAlignment(Qt::AlignCenter);
    _hint->setWordWrap(true);
    _hint->setTextFormat(Qt::PlainText);
    Styles::body(dark).applyTo(_hint);

    auto *column = new QVBoxLayout(_body);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(_logo, 0, Qt::AlignHCenter);
    // An empty line between the disc and the hint.
    column->addSpacing(_hint->fontMetrics().lineSpacing());
    column->addWidget(_hint);
    column->addStretch(1);
    _frame->setContent(_body);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);
    connect(_frame, &PageFrame::menuRequested, this, &DesktopHomeScreen::openDrawer);
}

TitleBar *DesktopHomeScreen::titleBar() const
{
    return _frame->titleBar();
}

MaterialDrawer *DesktopHomeScreen::drawer() const
{
    return MaterialDrawer::of(this, _dark);
}

void DesktopHomeScreen::openDrawer()
{
    if (MaterialDrawer *menu = drawer())
        menu->openIn(this, titleBar()->leadingButton());
}

void DesktopHomeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The keyboard starts on the menu button, so that Ctrl+M and Tab work from the start.
    QWidget *focus = QApplication::focusWidget();
    // Focus that already lies inside the page is kept; otherwise, as when nothing has it, it moves
    // to the menu button.
    if (!focus || !isAncestorOf(focus))
        titleBar()->leadingButton()->setFocus(Qt::OtherFocusReason);
}

void DesktopHomeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sizes follow the screen: the side padding is 9 % of its width, the disc 30 % of its height with
    // the logo 20 % tall.
    const int side = qRound(width() * 0.09);
    _body->layout()->setContentsMargins(side, 0, side, 0);
    _logo->setSizes(qRound(height() * 0.3), qRound(height() * 0.2));
}
