#include "ui/widgets/token_box.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/language_binding.h"
#include "utils/app_localizations.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QLabel *lineLabel(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Names and accounts are data: without this, QLabel could take text that looks like markup as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}
} // namespace

TokenBox::TokenBox(const Token &token, const QStringList &lines, const QColor &iconTint,
                   const QColor &focusColor, bool dark, QWidget *parent)
    : QWidget(parent), _dark(dark), _focusColor(focusColor)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(lines.join(u", "_s));

    _row = new QHBoxLayout;
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(avatarGap);
    auto *avatar = new QLabel(this);
    avatar->setObjectName(u"tokenBoxAvatar"_s);
    avatar->setFixedSize(avatarSize, avatarSize);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(KyvAssets::pixmap(token.getTokenIcon(), QSize(avatarIconSize, avatarIconSize), iconTint,
                                        devicePixelRatioF()));
    avatar->setStyleSheet(u"QLabel { border-radius: %1px; background: %2; }"_s.arg(avatarSize / 2)
                              .arg(avatarBackground(_dark).name(QColor::HexArgb)));
    _row->addWidget(avatar, 0, Qt::AlignTop);

    _column = new QVBoxLayout;
    _column->setSpacing(lineSpacing);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QLabel *label = lineLabel(lines[i], lineStyle(i, _dark), this);
        label->setObjectName(u"tokenBoxLine%1"_s.arg(i));
        _lineLabels << label;
        _column->addWidget(label);
    }
    _row->addLayout(_column, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(padding, padding, padding, padding);
    outer->addLayout(_row);
}

QString TokenBox::displayNameOrReader(const Token &token)
{
    // A missing or empty reader name falls through to the type's display name, so the line is not
    // left blank by it.
    if (token.isStickToken() && token.readerName && !token.readerName->isEmpty())
        return *token.readerName;
    return AppLocalizations::of().getTokenDisplayName(token.tokenType);
}

QString TokenBox::creationLine(const Token &token)
{
    const AppLocalizations &texts = AppLocalizations::of();
    if (!token.creationDate)
        return texts.created_on() + texts.unknown_creation_date();
    // The stored value counts milliseconds since the epoch.
    const QDateTime created = QDateTime::fromMSecsSinceEpoch(*token.creationDate).toLocalTime();
    return texts.created_on() + created.toString(u"dd.MM.yyyy, HH:mm:ss"_s);
}

bool TokenBox::hasCreationLine(const Token &token)
{
    return !token.isUsernamePassword() && !token.isStickToken() && !token.isElectronicHealthCard();
}

QString TokenBox::usedAtLine(const Service &service, const std::optional<User> &user)
{
    QString text = service.serviceName;
    // Service "Mail" with account "anna" gives "Mail (anna)"; without a user, or with a missing or
    // empty account, it is just "Mail".
    if (user && user->accountId && !user->accountId->isEmpty())
        text += u" ("_s + *user->accountId + u')';
    return text;
}

QStringList TokenBox::lines() const
{
    QStringList result;
    for (const QLabel *label : _lineLabels)
        result << label->text();
    return result;
}

void TokenBox::setUsedAt(const ServiceUserMap &map)
{
    if (map.isEmpty())
        return;
    delete _usedAt;
    _usedAt = new QWidget(this);
    _usedAt->setObjectName(u"tokenBoxUsedAt"_s);
    auto *layout = new QVBoxLayout(_usedAt);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(3);
    auto *divider = new QWidget(_usedAt);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, KyvColors::color(KyvColors::lightGrey));
    divider->setPalette(palette);
    layout->addWidget(divider);
    QLabel *heading = lineLabel(QString(), Styles::tinyMedium(_dark), _usedAt);
    LanguageBinding::setText(heading, &AppLocalizations::used_at);
    layout->addWidget(heading);
    QStringList spoken;
    for (const auto &[service, user] : map) {
        const QString line = usedAtLine(service, user);
        spoken << line;
        layout->addWidget(lineLabel(line, Styles::tiny(_dark), _usedAt));
    }
    _column->addWidget(_usedAt);
    LanguageBinding::follow(_usedAt, [this, spoken] {
        setAccessibleDescription((QStringList{AppLocalizations::of().used_at()} + spoken).join(u' '));
    });
    updateGeometry();
}

void TokenBox::setLines(const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size() && i < _lineLabels.size(); ++i)
        _lineLabels[i]->setText(lines[i]);
    setAccessibleName(this->lines().join(u", "_s));
}

void TokenBox::setLine(qsizetype index, const QString &text)
{
    // An index without a label is ignored; this function changes lines but does not add them.
    if (index < 0 || index >= _lineLabels.size())
        return;
    _lineLabels[index]->setText(text);
    // Rebuilt from all labels, so the spoken name matches the new text. The used-at entries are in
    // the description and are not affected.
    setAccessibleName(lines().join(u", "_s));
}

void TokenBox::addTrailingWidget(QWidget *widget)
{
    widget->setParent(this);
    // The text column has the row's only stretch, so it takes the spare width and holds this
    // widget at the right edge.
    _row->addWidget(widget, 0, Qt::AlignVCenter);
}

TextStyle TokenBox::lineStyle(qsizetype index, bool dark)
{
    return index == 0 ? Styles::bodyMedium(dark) : Styles::tiny(dark);
}

QColor TokenBox::avatarBackground(bool dark)
{
    return KyvColors::withOpacity(dark ? KyvColors::white : KyvColors::black, 0.07);
}

void TokenBox::paintOutline(QPainter &painter, const QRectF &rect, bool focused, const QColor &focusColor,
                            bool dark)
{
    const QColor border =
        focused ? focusColor
                : (dark ? KyvColors::color(KyvColors::panelGrey) : KyvColors::color(KyvColors::lightGrey));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, focused ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 8, 8);
    painter.restore();
}

void TokenBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintOutline(painter, QRectF(rect()), hasFocus(), _focusColor, _dark);
}

void TokenBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must lie inside the box, so dragging off it before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TokenBox::keyPressEvent(QKeyEvent *event)
{
    // Return is the main key, Enter the one on the keypad. Other keys go to the base class, from
    // where they can reach the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit tapped();
        return;
    }
    QWidget::keyPressEvent(event);
}
