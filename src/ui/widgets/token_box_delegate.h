#pragma once

#include <QColor>
#include <QHash>
#include <QStyledItemDelegate>

// Paints a row of the access keys list as the key's information box (TokenBox, with the same measures):
// the outline, the icon in its round badge and the description lines, wrapped to the list's width; the
// outline is thicker and in the focus colour on the row that has the keyboard focus. A gap follows each
// box.
class TokenBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int gap = 10;

    TokenBoxDelegate(bool dark, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The width the description lines wrap to in a box `boxWidth` wide.
    static int _textWidth(int boxWidth);
    // The height of the description lines wrapped to `width`.
    int _textHeight(const QStringList &lines, int width) const;

    bool _dark;
    QColor _iconTint;
    QColor _focusColor;
    // The heights of the boxes laid out at _heightsWidth, by their text.
    mutable QHash<QString, int> _heights;
    mutable int _heightsWidth = -1;
};
