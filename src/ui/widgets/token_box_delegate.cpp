#include "ui/widgets/token_box_delegate.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/token_box.h"
#include "ui/widgets/token_list_model.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr int unbounded = 1'000'000;

QColor lineColor(qsizetype index, bool dark)
{
    return TokenBox::lineStyle(index, dark).color.value_or(KyvColors::foreground(dark));
}
} // namespace

TokenBoxDelegate::TokenBoxDelegate(bool dark, QObject *parent)
    : QStyledItemDelegate(parent)
    , _dark(dark)
    , _iconTint(KyvColors::foreground(dark))
    , _focusColor(KyvColors::accent(dark))
{}

int TokenBoxDelegate::_textWidth(int boxWidth)
{
    return std::max(1, boxWidth - 2 * TokenBox::padding - TokenBox::avatarSize - TokenBox::avatarGap);
}

int TokenBoxDelegate::_textHeight(const QStringList &lines, int width) const
{
    int height = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QFontMetrics metrics(TokenBox::lineStyle(i, _dark).font());
        height += metrics.boundingRect(QRect(0, 0, width, unbounded), textFlags, lines[i]).height();
        if (i > 0)
            height += TokenBox::lineSpacing;
    }
    return height;
}

QSize TokenBoxDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    // Kept: without it the list shows in 57 ms instead of 45 and a keystroke filters in 5.8 ms instead of
    // 1.3 (500 keys, interleaved runs of the access keys benchmark).
    if (width != _heightsWidth) {
        _heights.clear();
        _heightsWidth = width;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    auto found = _heights.constFind(text);
    if (found == _heights.cend()) {
        const int content = std::max<int>(
            TokenBox::avatarSize,
            _textHeight(index.data(TokenListModel::LinesRole).toStringList(), _textWidth(width)));
        found = _heights.insert(text, content + 2 * TokenBox::padding + gap);
    }
    return {width, *found};
}

void TokenBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const QRect box = option.rect.adjusted(0, 0, 0, -gap);
    painter->save();
    TokenBox::paintOutline(*painter, QRectF(box), option.state.testFlag(QStyle::State_HasFocus), _focusColor,
                           _dark);

    const QRect avatar(box.left() + TokenBox::padding, box.top() + TokenBox::padding, TokenBox::avatarSize,
                       TokenBox::avatarSize);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(TokenBox::avatarBackground(_dark));
    painter->drawEllipse(avatar);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap icon =
        KyvAssets::pixmap(index.data(TokenListModel::IconRole).toString(),
                          QSize(TokenBox::avatarIconSize, TokenBox::avatarIconSize), _iconTint, dpr);
    constexpr int iconInset = (TokenBox::avatarSize - TokenBox::avatarIconSize) / 2;
    painter->drawPixmap(avatar.adjusted(iconInset, iconInset, -iconInset, -iconInset), icon);

    const int x = avatar.right() + 1 + TokenBox::avatarGap;
    const int width = _textWidth(box.width());
    int y = box.top() + TokenBox::padding;
    const QStringList lines = index.data(TokenListModel::LinesRole).toStringList();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        painter->setFont(TokenBox::lineStyle(i, _dark).font());
        painter->setPen(lineColor(i, _dark));
        const QRect bounds =
            painter->fontMetrics().boundingRect(QRect(x, y, width, unbounded), textFlags, lines[i]);
        painter->drawText(QRect(x, y, width, bounds.height()), textFlags, lines[i]);
        y += bounds.height() + TokenBox::lineSpacing;
    }
    painter->restore();
}
