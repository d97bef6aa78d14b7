#include "ui/widgets/drawer/material_drawer.h"

#include "ui/navigator.h"
#include "ui/screens/activity_history_screen.h"
#include "ui/screens/home/qr_code_scanner_screen.h"
#include "ui/screens/pending_transactions_screen.h"
#include "ui/screens/settings/settings_screen.h"
#include "ui/screens/token/tokens_screen.h"
#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/drawer/custom_drawer_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "utils/app_localizations.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int footerInset = 15;

// A child widget does not paint its palette's Window colour by itself, so the automatic fill has
// to be switched on along with setting the colour.
void fill(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}
} // namespace

MaterialDrawer::MaterialDrawer(bool dark, QWidget *parent)
    : QWidget(parent), _dark(dark), _panel(new QWidget(this))
{
    setObjectName(u"materialDrawer"_s);
    LanguageBinding::setAccessibleName(this, &AppLocalizations::orvalis);
    _panel->setObjectName(u"drawerPanel"_s);
    fill(_panel, KyvColors::drawerBackground(dark));
    auto *layout = new QVBoxLayout(_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _header = _buildHeader();
    layout->addWidget(_header);
    layout->addWidget(_buildMenu(), 1);
    layout->addWidget(_buildFooter());
    hide();
}

// A screen of 400 x 800 gives 160, one of 800 x 400 gives 120. A square one counts as upright.
int MaterialDrawer::headerHeightFor(const QSize &size)
{
    const double fraction = size.height() >= size.width() ? 0.2 : 0.3;
    return qRound(size.height() * fraction);
}

QWidget *MaterialDrawer::_buildHeader()
{
    auto *header = new QWidget;
    header->setObjectName(u"drawerHeader"_s);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    _logo = new QLabel;
    _logo->setObjectName(u"drawerLogo"_s);
    _logo->setAlignment(Qt::AlignCenter);
    _name = new QLabel;
    LanguageBinding::setText(_name, [] { return AppLocalizations::of().orvalis().toUpper(); });
    _name->setObjectName(u"drawerName"_s);
    _name->setAlignment(Qt::AlignCenter);
    _name->setTextFormat(Qt::PlainText);
    column->addStretch(1);
    column->addWidget(_logo);
    column->addWidget(_name);
    column->addStretch(1);
    _close = new KyvIconButton(
        u"assets/icons/arrow_back.svg"_s, &AppLocalizations::close_menu, KyvColors::foreground(_dark),
        [this] { closePanel(); }, header);
    _close->setObjectName(u"closeMenuButton"_s);
    return header;
}

QWidget *MaterialDrawer::_buildMenu()
{
    using Texts = AppLocalizations;
    auto *menu = new QWidget;
    menu->setObjectName(u"drawerMenu"_s);
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    const auto add = [&](const char *icon, const LocalizedText &text, Target target, const QString &name) {
        auto *entry = new CustomDrawerButton(
            QString::fromLatin1(icon), text, [this, target] { _navigate(target); }, _dark);
        entry->setObjectName(name);
        entry->installEventFilter(this);
        _entries << entry;
        column->addWidget(entry);
    };
    add("assets/icons/home.svg", &Texts::home_page, Target::HomeScreen, u"drawerHome"_s);
    add("assets/icons/key.svg", &Texts::access_keys, Target::TokensScreen, u"drawerAccessKeys"_s);
    if (KyvClient::isMobileClient())
        add("assets/icons/bell.svg", &Texts::pending_transactions, Target::PendingTransactionsScreen,
            u"drawerPendingTransactions"_s);
    add("assets/icons/history.svg", &Texts::activity_history, Target::ActivityHistoryScreen,
        u"drawerActivityHistory"_s);
    add("assets/icons/settings.svg", &Texts::settings, Target::SettingsScreen, u"drawerSettings"_s);
    column->addStretch(1);
    auto *scroll = new ScrollViewWithIndicators(menu);
    fill(menu, KyvColors::pageBackground(_dark));
    fill(scroll, KyvColors::pageBackground(_dark));
    return scroll;
}

QWidget *MaterialDrawer::_buildFooter()
{
    auto *footer = new QWidget;
    footer->setObjectName(u"drawerFooter"_s);
    footer->setFixedHeight(footerHeight);
    fill(footer, KyvColors::pageBackground(_dark));
    auto *row = new QVBoxLayout(footer);
    row->setContentsMargins(footerInset, 0, footerInset, 0);
    // Phones scan a request's QR code from here; desktops go back to the home screen.
    if (KyvClient::isMobileClient())
        _footerButton = new FilledTextButton(
            &AppLocalizations::scan_qr_code,
            [this] {
                QWidget *page = _navigationContext();
                closePanel();
                _openQrCodeScanner(page);
            },
            _dark);
    else
        _footerButton = new FilledTextButton(
            &AppLocalizations::back_to_home_screen, [this] { _navigate(Target::HomeScreen); }, _dark);
    _footerButton->setObjectName(u"drawerFooterButton"_s);
    row->addStretch(1);
    row->addWidget(_footerButton);
    row->addStretch(1);
    return footer;
}

// Runs on each resize and each opening. On a screen of 400 x 800 the panel is 336 wide, the header
// 160 high and the logo at most 80 high.
void MaterialDrawer::_layoutPanel()
{
    const QSize screen = size();
    _panel->setGeometry(0, 0, qRound(screen.width() * widthFraction), screen.height());
    _header->setFixedHeight(headerHeightFor(screen));
    const int logoHeight = qMax(1, qRound(screen.height() * 0.1));
    const QString logo = KyvAssets::logo(_dark);
    const QSize natural = KyvAssets::naturalSize(logo);
    // The logo is fitted into panel width by logo height without distortion: a 200 x 100 picture
    // in 336 x 80 becomes 160 x 80. A logo without a usable size gets a square.
    const QSize logoSize = natural.isEmpty()
                               ? QSize(logoHeight, logoHeight)
                               : natural.scaled(QSize(_panel->width(), logoHeight), Qt::KeepAspectRatio);
    _logo->setPixmap(KyvAssets::pixmap(logo, logoSize, std::nullopt, devicePixelRatioF()));
    // The header's name in the drawer header style, sized by the screen's height (never below a
    // readable size).
    const TextStyle nameStyle = Styles::materialDrawerHeader()
                                    .withSize(qMax(12, qRound(screen.height() * 0.01)))
                                    .withColor(_dark ? KyvColors::color(KyvColors::white)
                                                     : KyvColors::color(KyvColors::darkBlueGrey));
    // At a height of 800 one percent is 8, so the minimum of 12 applies; at 1600 the size is 16.
    nameStyle.applyTo(_name);
    // Puts the button in the header's lower left corner. The header's height must already be set
    // above, or the old height would be used.
    _close->move(0, _header->height() - _close->sizeHint().height());
    _close->resize(_close->sizeHint());
    _close->raise();
}

void MaterialDrawer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layoutPanel();
}

void MaterialDrawer::paintEvent(QPaintEvent *)
{
    // The page beside the panel is dimmed.
    QPainter painter(this);
    // On a drawer 400 wide the panel ends at 336, which leaves a strip of 64 to dim.
    painter.fillRect(rect().adjusted(_panel->width(), 0, 0, 0),
                     KyvColors::withOpacity(KyvColors::black, 0.54));
}

void MaterialDrawer::mousePressEvent(QMouseEvent *event)
{
    // Presses on the panel that no child has taken also arrive here, so the position decides
    // whether the drawer closes.
    if (!_panel->geometry().contains(event->position().toPoint())) {
        closePanel();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MaterialDrawer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closePanel();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MaterialDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _page && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        if (isVisible())
            _coverPage();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const qsizetype at = _entries.indexOf(qobject_cast<CustomDrawerButton *>(watched));
        if (at >= 0 && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            const qsizetype next =
                (at + (key->key() == Qt::Key_Down ? 1 : _entries.size() - 1)) % _entries.size();
            _entries[next]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Lists the controls in Tab order: close button, entries, footer button. The list is never empty,
// which focusNextPrevChild needs for its modulo.
QList<QWidget *> MaterialDrawer::_focusChain() const
{
    QList<QWidget *> chain{_close};
    for (CustomDrawerButton *entry : _entries)
        chain << entry;
    chain << _footerButton;
    return chain;
}

// Qt passes a Tab request from the focused child up through its parents, so it reaches the drawer
// before the page behind it. Returning true reports that the focus has been moved.
bool MaterialDrawer::focusNextPrevChild(bool next)
{
    // The focus stays inside the open panel.
    const QList<QWidget *> chain = _focusChain();
    qsizetype at = chain.indexOf(focusWidget());
    // With no known control focused, the start is chosen so that the step below lands on the first
    // control going forward and on the last going back.
    if (at < 0)
        at = next ? chain.size() - 1 : 0;
    const qsizetype target = (at + (next ? 1 : chain.size() - 1)) % chain.size();
    chain[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void MaterialDrawer::goToHomeScreen(QWidget *context)
{
    closePanel();
    // With the home screen current there is no top-level screen above it, and a pop would take
    // away something else.
    if (_currentScreen != Target::HomeScreen) {
        if (Navigator *navigator = Navigator::of(context))
            navigator->pop();
    }
    _currentScreen = Target::HomeScreen;
    // Sent even when the home screen was current before, so receivers must not take the signal as
    // proof of a change.
    emit currentScreenChanged(_currentScreen);
}

void MaterialDrawer::goTo(Target target, QWidget *context)
{
    closePanel();
    if (target == Target::HomeScreen) {
        goToHomeScreen(context);
        return;
    }
    if (target == _currentScreen)
        return;
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        return;
    Screen *screen = _makeScreen(target);
    const bool replace = _currentScreen != Target::HomeScreen;
    _currentScreen = target;
    emit currentScreenChanged(_currentScreen);
    // Nobody waits for a top-level screen: it ends through the drawer.
    if (replace)
        navigator->pushReplacementDetached(screen);
    else
        navigator->pushDetached(screen);
}

void MaterialDrawer::_navigate(Target target)
{
    goTo(target, _navigationContext());
}

void MaterialDrawer::_openQrCodeScanner(QWidget *context)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        return;
    // The scanner opens above the home screen: a top-level screen shown now leaves first.
    if (_currentScreen != Target::HomeScreen)
        navigator->pop();
    navigator->pushDetached(new QrCodeScannerScreen(_dark));
    _currentScreen = Target::HomeScreen;
    emit currentScreenChanged(_currentScreen);
}

Screen *MaterialDrawer::_makeScreen(Target target)
{
    switch (target) {
    case Target::TokensScreen:
        return new TokensScreen(this);
    case Target::PendingTransactionsScreen:
        return new PendingTransactionsScreen(this);
    case Target::ActivityHistoryScreen:
        // The screen reads the stored engine configuration before its entries.
        return ActivityHistoryScreen::withStoredConfig(this);
    case Target::SettingsScreen:
    case Target::HomeScreen:
        break;
    }
    return new SettingsScreen(this);
}

MaterialDrawer *MaterialDrawer::of(const QWidget *context, bool dark)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        return nullptr;
    if (auto *drawer = navigator->findChild<MaterialDrawer *>(QString(), Qt::FindDirectChildrenOnly))
        return drawer;
    return new MaterialDrawer(dark, navigator);
}

void MaterialDrawer::openIn(QWidget *page, QWidget *returnFocusTo)
{
    _returnFocusTo = returnFocusTo;
    if (_page != page) {
        if (_page)
            _page->removeEventFilter(this);
        _page = page;
        if (_page)
            _page->installEventFilter(this);
    }
    _coverPage();
    _layoutPanel();
    show();
    raise();
    if (!_entries.isEmpty())
        _entries.first()->setFocus(Qt::TabFocusReason);
}

QWidget *MaterialDrawer::_navigationContext() const
{
    return _page ? _page.data() : parentWidget();
}

void MaterialDrawer::_coverPage()
{
    QWidget *owner = parentWidget();
    if (!owner)
        return;
    const bool onPage = _page && owner->isAncestorOf(_page);
    setGeometry(onPage ? QRect(_page->mapTo(owner, QPoint()), _page->size()) : owner->rect());
}

void MaterialDrawer::closePanel()
{
    // A repeated call stops here and so cannot pull the focus back a second time.
    if (!isVisible())
        return;
    hide();
    // The guarded pointer becomes null when its widget is deleted while the panel is open; the
    // focus is then left alone.
    if (_returnFocusTo)
        _returnFocusTo->setFocus(Qt::TabFocusReason);
}

bool MaterialDrawer::isOpen() const
{
    // Visibility also depends on the parents, so the drawer counts as open only while its page is
    // visible too.
    return isVisible();
}
