#include "ui/widgets/collapsible_section.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int headerHeight = 48;
constexpr int arrowExtent = 24;
constexpr int avatarSize = 36;
constexpr int avatarIconSize = 22;
constexpr int avatarGap = 12;

// The header: the title at the left, the expand arrow at the right.
class SectionHeader : public QAbstractButton
{
public:
    SectionHeader(const QString &title, bool dark, QWidget *parent) : QAbstractButton(parent), _dark(dark)
    {
        setText(title);
        setAccessibleName(title);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        Styles::body(dark).applyTo(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setAvatar(const QString &asset)
    {
        _avatar = asset;
        updateGeometry();
        update();
    }
    const QString &avatar() const { return _avatar; }

    QSize sizeHint() const override
    {
        return {_textLeft() + fontMetrics().horizontalAdvance(text()) + arrowExtent + 20, headerHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color =
            _dark ? KyvColors::color(KyvColors::white) : KyvColors::color(KyvColors::darkBlueGrey);
        if (hasFocus())
            painter.fillRect(rect(), KyvColors::withOpacity(color, 0.08));
        if (!_avatar.isEmpty()) {
            const QRect circle(0, (height() - avatarSize) / 2, avatarSize, avatarSize);
            painter.setPen(Qt::NoPen);
            painter.setBrush(KyvColors::withOpacity(_dark ? KyvColors::white : KyvColors::black, 0.07));
            painter.drawEllipse(circle);
            const QRect picture(circle.center() - QPoint(avatarIconSize / 2 - 1, avatarIconSize / 2 - 1),
                                QSize(avatarIconSize, avatarIconSize));
            painter.drawPixmap(picture,
                               KyvAssets::pixmap(_avatar, picture.size(), color, devicePixelRatioF()));
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QRect textRect = rect().adjusted(_textLeft(), 0, -arrowExtent - 8, 0);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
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
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    int _textLeft() const { return _avatar.isEmpty() ? 0 : avatarSize + avatarGap; }

    bool _dark;
    QString _avatar;
};
} // namespace

CollapsibleSection::CollapsibleSection(const QString &title, bool initiallyExpanded, bool dark,
                                       QWidget *parent)
    : QWidget(parent)
    , _header(new SectionHeader(title, dark, this))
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

void CollapsibleSection::setTitle(const QString &title)
{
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
