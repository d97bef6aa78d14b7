#include "ui/widgets/title_bar.h"

#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/fitted_label.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/ui_texts.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
constexpr int sidePadding = 4;
constexpr int titleGap = 16;
} // namespace

TitleBar::TitleBar(const LocalizedText &title, bool dark, Leading leading, QWidget *parent)
    : QWidget(parent)
    , _titleText(title)
    , _leading(leading)
    , _background(KyvColors::titleBarBackground(dark))
    , _foreground(KyvColors::foreground(dark))
    , _leadingButton(
          new KyvIconButton(u"assets/icons/arrow_back.svg"_s, UiTexts::back(), _foreground, {}, this))
    , _title(new FittedLabel(QString(), this))
{
    setObjectName(u"titleBar"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _title->setObjectName(u"titleBarTitle"_s);
    AccessibleRole::set(_title, QAccessible::Heading);
    _title->setTextStyle(Styles::h1Header(dark));
    _title->setColor(_foreground);
    _leadingButton->setObjectName(u"titleBarLeadingButton"_s);
    connect(_leadingButton, &QAbstractButton::clicked, this, &TitleBar::leadingPressed);
    setLeading(leading);
    LanguageBinding::follow(this, [this] { _showTexts(); });
}

void TitleBar::setTitle(const LocalizedText &title)
{
    _titleText = title;
    _title->setText(title.text());
}

void TitleBar::_showTexts()
{
    _title->setText(_titleText.text());
    const QString leadingName = _leading == Leading::Menu ? UiTexts::openNavigationMenu() : UiTexts::back();
    _leadingButton->setAccessibleName(leadingName);
    _leadingButton->setToolTip(leadingName);
}

QString TitleBar::title() const
{
    return _title->text();
}

void TitleBar::setCentred(bool centred)
{
    _centred = centred;
    // Alignment acts only inside the label. The _layout call then moves the label itself, which is
    // what centres the title in the bar.
    _title->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft);
    _layout();
}

void TitleBar::setLeading(Leading leading)
{
    _leading = leading;
    if (leading == Leading::Back) {
        _leadingButton->setIconAsset(u"assets/icons/arrow_back.svg"_s);
        _leadingButton->setObjectName(u"titleBarBackButton"_s);
    } else if (leading == Leading::Menu) {
        _leadingButton->setIconAsset(u"assets/icons/menu.svg"_s);
        _leadingButton->setObjectName(u"titleBarMenuButton"_s);
    }
    _leadingButton->setVisible(leading != Leading::None);
    _showTexts();
    _layout();
}

void TitleBar::addAction(QWidget *action)
{
    action->setParent(this);
    _actions.append(action);
    // Needed because setParent hides a widget, even one that was visible before.
    action->show();
    _layout();
}

void TitleBar::setColors(const QColor &background, const QColor &foreground)
{
    // Action widgets are not touched and keep their own colours.
    _background = background;
    _foreground = foreground;
    _leadingButton->setColor(foreground);
    _title->setColor(foreground);
    update();
}

QSize TitleBar::sizeHint() const
{
    // The title's width plus 56 on each side, as room for buttons.
    return {_title->sizeHint().width() + 2 * barHeight, barHeight};
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), _background);
}

void TitleBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layout();
}

// Places the button from the left, the actions from the right, and the title in what remains. With
// width 400, a back arrow and two actions 48 wide, the free space runs from 52 to 300 and the
// title's from 68 to 284. Centred, both sides take the larger margin, max(68, 116) = 116, so the
// title runs from 116 to 284.
void TitleBar::_layout()
{
    const int h = height();
    int left = sidePadding;
    if (_leading != Leading::None) {
        _leadingButton->setGeometry(left, (h - 48) / 2, 48, 48);
        left += 48;
    }
    int right = width() - sidePadding;
    // Walked backwards from the right edge, so the actions read left to right in the order they
    // were added.
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        const QSize hint = (*it)->sizeHint();
        right -= hint.width();
        (*it)->setGeometry(right, (h - hint.height()) / 2, hint.width(), hint.height());
    }
    // Without a button the side padding counts towards the gap: 4 + 12 puts the title 16 from the
    // edge.
    int titleLeft = left + (_leading == Leading::None ? titleGap - sidePadding : titleGap);
    int titleRight = right - titleGap;
    if (_centred) {
        // Centred in the whole bar: equal room on both sides.
        const int side = qMax(titleLeft, width() - titleRight);
        titleLeft = side;
        titleRight = width() - side;
    }
    // In a narrow bar the margins can overlap; the width then stops at 0 instead of going
    // negative.
    _title->setGeometry(titleLeft, 0, qMax(0, titleRight - titleLeft), h);
}
