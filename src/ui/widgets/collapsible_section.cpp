#include "ui/widgets/collapsible_section.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/keyboard_button.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/language_binding.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int headerHeight = 48;
constexpr int arrowExtent = 24;
// Above the title and below the second line of a two-line header.
constexpr int linePadding = 8;
constexpr int avatarSize = 36;
constexpr int avatarIconSize = 22;
// Between the header's edge, where the focus ring runs, and its avatar or title.
constexpr int ringRoom = 8;
constexpr int avatarGap = 12;

// The header: an optional round avatar, the title (with an optional second line below it), the expand
// arrow at the right.
class SectionHeader : public KeyboardButton<QAbstractButton>
{
public:
    SectionHeader(const QString &title, bool dark, QWidget *parent) : KeyboardButton(parent), _dark(dark)
    {
        setText(title);
        setAccessibleName(title);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        Styles::body(dark).applyTo(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setLines(const TextStyle &titleStyle, const QString &subtitle, const TextStyle &subtitleStyle)
    {
        titleStyle.applyTo(this);
        _subtitle = subtitle;
        _subtitleFont = subtitleStyle.font();
        _subtitleColor = subtitleStyle.color;
        setAccessibleDescription(subtitle);
        updateGeometry();
        update();
    }

    const QString &subtitle() const { return _subtitle; }

    void setAvatar(const QString &asset)
    {
        _avatar = asset;
        updateGeometry();
        update();
    }
    const QString &avatar() const { return _avatar; }

    QSize sizeHint() const override
    {
        int height = headerHeight;
        if (!_subtitle.isEmpty())
            height = std::max(height, 2 * linePadding + fontMetrics().height() +
                                          QFontMetrics(_subtitleFont).height());
        return {_textLeft() + fontMetrics().horizontalAdvance(text()) + arrowExtent + 20, height};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color =
            _dark ? KyvColors::color(KyvColors::white) : KyvColors::color(KyvColors::darkBlueGrey);
        if (!_avatar.isEmpty()) {
            const QRect circle(ringRoom, (height() - avatarSize) / 2, avatarSize, avatarSize);
            painter.setPen(Qt::NoPen);
            painter.setBrush(KyvColors::withOpacity(_dark ? KyvColors::white : KyvColors::black, 0.07));
            painter.drawEllipse(circle);
            constexpr int inset = (avatarSize - avatarIconSize) / 2;
            const QRect picture = circle.adjusted(inset, inset, -inset, -inset);
            painter.drawPixmap(picture,
                               KyvAssets::pixmap(_avatar, picture.size(), color, devicePixelRatioF()));
        }
        const QColor textColor = palette().color(QPalette::WindowText);
        const QRect textRect = rect().adjusted(_textLeft(), 0, -arrowExtent - 8, 0);
        if (_subtitle.isEmpty()) {
            drawLine(painter, textRect, Qt::AlignVCenter, text(), font(), textColor);
        } else {
            const int titleHeight = fontMetrics().height();
            const int subtitleHeight = QFontMetrics(_subtitleFont).height();
            const int top = (height() - titleHeight - subtitleHeight) / 2;
            drawLine(painter, QRect(textRect.left(), top, textRect.width(), titleHeight), Qt::AlignTop,
                     text(), font(), textColor);
            drawLine(painter, QRect(textRect.left(), top + titleHeight, textRect.width(), subtitleHeight),
                     Qt::AlignTop, _subtitle, _subtitleFont, _subtitleColor.value_or(textColor));
        }
        // The arrow: a chevron pointing down while open, right while closed.
        const QPointF centre(width() - arrowExtent / 2.0 - 4, height() / 2.0);
        QPainterPath chevron;
        if (isChecked()) {
            chevron.moveTo(centre + QPointF(-6, -3));
            chevron.lineTo(centre + QPointF(0, 3));
            chevron.lineTo(centre + QPointF(6, -3));
        } else {
            chevron.moveTo(centre + QPointF(-3, -6));
            chevron.lineTo(centre + QPointF(3, 0));
            chevron.lineTo(centre + QPointF(-3, 6));
        }
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(chevron);
        if (hasFocus() && _focusVisible)
            KeyboardFocus::paintRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), _dark);
    }

private:
    int _textLeft() const { return ringRoom + (_avatar.isEmpty() ? 0 : avatarSize + avatarGap); }

    // One line of text, cut off with "..." when too long for `rect`.
    static void drawLine(QPainter &painter, const QRect &rect, Qt::Alignment vertical, const QString &line,
                         const QFont &font, const QColor &color)
    {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(rect, vertical | Qt::AlignLeft | Qt::TextSingleLine,
                         QFontMetrics(font).elidedText(line, Qt::ElideRight, rect.width()));
    }

    bool _dark;
    QString _avatar;
    QString _subtitle;
    QFont _subtitleFont;
    std::optional<QColor> _subtitleColor;
};
} // namespace

CollapsibleSection::CollapsibleSection(const LocalizedText &title, bool initiallyExpanded, bool dark,
                                       QWidget *parent)
    : QWidget(parent)
    , _header(new SectionHeader(title.isFixed() ? title.text() : QString(), dark, this))
    , _title(title)
    , _content(new QWidget(this))
    , _expanded(initiallyExpanded)
{
    setObjectName(u"collapsibleSection"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_header);
    layout->addWidget(_content);
    _contentLayout = new QVBoxLayout(_content);
    _contentLayout->setContentsMargins(0, 0, 0, 10);
    _contentLayout->setSpacing(10);
    _header->setChecked(_expanded);
    _content->setVisible(_expanded);
    connect(_header, &QAbstractButton::toggled, this, [this](bool on) { setExpanded(on); });
    if (!title.isFixed())
        LanguageBinding::follow(this, [this] { _showTitle(); });
}

void CollapsibleSection::addContent(QWidget *widget)
{
    widget->setParent(_content);
    _contentLayout->addWidget(widget);
}

QString CollapsibleSection::title() const
{
    return _header->text();
}

void CollapsibleSection::setTitle(const LocalizedText &title)
{
    const bool following = !_title.isFixed();
    _title = title;
    if (!following && !title.isFixed())
        LanguageBinding::follow(this, [this] { _showTitle(); });
    else
        _showTitle();
}

void CollapsibleSection::_showTitle()
{
    const QString title = _title.text();
    _header->setText(title);
    _header->setAccessibleName(title);
    _header->updateGeometry();
    _header->update();
}

void CollapsibleSection::setAvatar(const QString &asset)
{
    static_cast<SectionHeader *>(_header)->setAvatar(asset);
}

QString CollapsibleSection::avatar() const
{
    return static_cast<const SectionHeader *>(_header)->avatar();
}

void CollapsibleSection::setHeaderLines(const TextStyle &titleStyle, const QString &subtitle,
                                        const TextStyle &subtitleStyle)
{
    static_cast<SectionHeader *>(_header)->setLines(titleStyle, subtitle, subtitleStyle);
}

QString CollapsibleSection::subtitle() const
{
    return static_cast<SectionHeader *>(_header)->subtitle();
}

void CollapsibleSection::setExpanded(bool expanded)
{
    if (_header->isChecked() != expanded)
        _header->setChecked(expanded);
    if (_expanded == expanded)
        return;
    _expanded = expanded;
    _content->setVisible(expanded);
    emit expandedChanged(expanded);
}
