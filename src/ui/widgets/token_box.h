#pragma once

#include "model/service_user_map.h"
#include "model/token.h"
#include "ui/styles/text_style.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QHBoxLayout;
class QPainter;
class QVBoxLayout;

// The bordered box that shows one key: its icon in a round badge, the lines that describe it (the first
// one, the key's name, stands out) and, once set, the services and accounts it is used at below a thin
// divider. The box takes the keyboard focus (Tab), shows it as a thicker outline in the focus colour, and
// emits tapped() on a click, Enter or Space.
class TokenBox : public QWidget
{
    Q_OBJECT

public:
    TokenBox(const Token &token, const QStringList &lines, const QColor &iconTint, const QColor &focusColor,
             bool dark, QWidget *parent = nullptr);

    // The description lines, top first.
    QStringList lines() const;
    // The Used-at section; nullptr until set.
    QWidget *usedAtSection() const { return _usedAt; }
    // Shows "Used at:" and one line per entry (the service's name and, when known, the account in
    // brackets). An empty map shows nothing.
    void setUsedAt(const ServiceUserMap &map);

    // The type's display name, or a USB key's reader name when it has one.
    static QString displayNameOrReader(const Token &token);
    // "Created on " and the creation date in local time, or the text for an unknown creation date.
    static QString creationLine(const Token &token);
    // Whether the creation line describes `token`: not for user name and password keys, USB keys and
    // health cards.
    static bool hasCreationLine(const Token &token);
    // One line of the Used-at section.
    static QString usedAtLine(const Service &service, const std::optional<User> &user);

    // The box's measures, shared with the list of access keys, which paints the same box.
    static constexpr int avatarSize = 44;
    static constexpr int avatarIconSize = 26;
    static constexpr int padding = 12;
    static constexpr int avatarGap = 12;
    static constexpr int lineSpacing = 3;
    // The text style of description line `index`: the first one stands out.
    static TextStyle lineStyle(qsizetype index, bool dark);
    // The round badge's background behind the key's icon.
    static QColor avatarBackground(bool dark);
    // The rounded outline of a box filling `rect`; thicker and in `focusColor` when it has the focus.
    static void paintOutline(QPainter &painter, const QRectF &rect, bool focused, const QColor &focusColor,
                             bool dark);

signals:
    void tapped();

protected:
    // Replaces the text of line `index` (and the name read to screen readers).
    void setLine(qsizetype index, const QString &text);
    // Shows `lines` in place of the lines shown (the same number of them: the lines in another language).
    void setLines(const QStringList &lines);
    // Adds `widget` at the end of the box's row (the selection mark of a key row).
    void addTrailingWidget(QWidget *widget);
    bool isDark() const { return _dark; }

    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool _dark;
    QColor _focusColor;
    QList<QLabel *> _lineLabels;
    QHBoxLayout *_row = nullptr;
    QVBoxLayout *_column = nullptr;
    QWidget *_usedAt = nullptr;
};
