#include "ui/widgets/token_row.h"

#include "model/database/kyv_database.h"
#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "utils/app_localizations.h"
#include "utils/helpers/detached_task.h"
#include "utils/helpers/kyv_logger.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"TokenRow"_s);
    return l;
}

constexpr int avatarSize = 44;
constexpr int checkSize = 40;

QLabel *lineLabel(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

// The type's display name, or a USB key's reader name.
QString displayName(const Token &token)
{
    if (token.isStickToken() && token.readerName && !token.readerName->isEmpty())
        return *token.readerName;
    return AppLocalizations::of().getTokenDisplayName(token.tokenType);
}
} // namespace

TokenRow::TokenRow(Token token, bool isPersonalized, bool isSelected, bool useDarkColors,
                   ClientCustomization clientCustomization, QWidget *parent)
    : QWidget(parent)
    , _token(std::move(token))
    , _isPersonalized(isPersonalized)
    , _isSelected(isSelected)
    , _dark(useDarkColors)
    , _clientCustomization(std::move(clientCustomization))
{
    setObjectName(u"tokenRow"_s);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const QStringList texts = describe(_token, _isPersonalized);
    setAccessibleName(texts.join(u", "_s));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *avatar = new QLabel(this);
    avatar->setObjectName(u"tokenRowAvatar"_s);
    avatar->setFixedSize(avatarSize, avatarSize);
    avatar->setAlignment(Qt::AlignCenter);
    const QColor tint = _dark
                            ? _clientCustomization.baseColorDark().value_or(_clientCustomization.baseColor())
                            : _clientCustomization.baseColor();
    avatar->setPixmap(KyvAssets::pixmap(_token.getTokenIcon(), QSize(26, 26), tint, devicePixelRatioF()));
    avatar->setStyleSheet(u"QLabel { border-radius: %1px; background: %2; }"_s.arg(avatarSize / 2)
                              .arg(KyvColors::withOpacity(_dark ? KyvColors::white : KyvColors::black, 0.07)
                                       .name(QColor::HexArgb)));
    row->addWidget(avatar, 0, Qt::AlignTop);

    _column = new QVBoxLayout;
    _column->setSpacing(3);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QLabel *label = lineLabel(texts[i], i == 0 ? Styles::bodyMedium(_dark) : Styles::tiny(_dark), this);
        label->setObjectName(u"tokenRowLine%1"_s.arg(i));
        _lineLabels << label;
        _column->addWidget(label);
    }
    row->addLayout(_column, 1);

    if (_isSelected) {
        auto *check = new QLabel(this);
        check->setObjectName(u"tokenRowSelectedMark"_s);
        check->setFixedSize(checkSize, checkSize);
        check->setPixmap(KyvAssets::pixmap(u"assets/icons/check.svg"_s, QSize(checkSize, checkSize),
                                           KyvColors::foreground(_dark), devicePixelRatioF()));
        row->addWidget(check, 0, Qt::AlignVCenter);
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->addLayout(row);

    if (_isPersonalized)
        _loadServiceUserMap();
}

QStringList TokenRow::describe(const Token &token, bool isPersonalized)
{
    const AppLocalizations &texts = AppLocalizations::of();
    QStringList lines;
    if (!isPersonalized) {
        lines << displayName(token);
        if (token.isStickToken() && token.readerName && !token.readerName->isEmpty())
            lines << *token.readerName;
        else
            lines << texts.getTokenSecurityInformation(token);
        return lines;
    }
    lines << token.tokenName;
    lines << texts.type() + u": "_s + displayName(token);
    if (!token.isElectronicHealthCard())
        lines << texts.id() + u": "_s + token.getShortenedTokenId();
    if (!token.isUsernamePassword() && !token.isStickToken() && !token.isElectronicHealthCard()) {
        if (token.creationDate) {
            const QDateTime created = QDateTime::fromMSecsSinceEpoch(*token.creationDate).toLocalTime();
            lines << texts.created_on() + created.toString(u"dd.MM.yyyy, HH:mm:ss"_s);
        } else {
            lines << texts.created_on() + texts.unknown_creation_date();
        }
    }
    return lines;
}

QStringList TokenRow::lines() const
{
    QStringList result;
    for (const QLabel *label : _lineLabels)
        result << label->text();
    return result;
}

void TokenRow::_loadServiceUserMap()
{
    startDetached(
        [](QPointer<TokenRow> row, Token token) -> QCoro::Task<void> {
            ServiceUserList map;
            try {
                const QList<Service> services = co_await KyvDatabase::instance().getServicesForToken(token);
                for (const Service &service : services) {
                    const Service at = service;
                    const Token key = token;
                    const std::optional<User> user =
                        co_await KyvDatabase::instance().getOldestUserForTokenAndService(key, at);
                    map.append({at, user});
                }
            } catch (const std::exception &e) {
                logger().error(u"Unable to read the key's services: "_s + QString::fromUtf8(e.what()));
                co_return;
            }
            if (row && !map.isEmpty())
                row->_showUsedAt(map);
        }(QPointer<TokenRow>(this), _token),
        logger(), u"Reading the key's services"_s);
}

void TokenRow::_showUsedAt(const ServiceUserList &map)
{
    _usedAt = new QWidget(this);
    _usedAt->setObjectName(u"tokenRowUsedAt"_s);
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
    layout->addWidget(lineLabel(AppLocalizations::of().used_at(), Styles::tinyMedium(_dark), _usedAt));
    for (const auto &[service, user] : map) {
        QString text = service.serviceName;
        if (user && user->accountId && !user->accountId->isEmpty())
            text += u" ("_s + *user->accountId + u')';
        layout->addWidget(lineLabel(text, Styles::tiny(_dark), _usedAt));
    }
    _column->addWidget(_usedAt);
    updateGeometry();
}

QSize TokenRow::sizeHint() const
{
    return QWidget::sizeHint();
}

void TokenRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border = hasFocus() ? _clientCustomization.getBaseColor()
                                     : (_dark ? KyvColors::color(KyvColors::panelGrey)
                                              : KyvColors::color(KyvColors::lightGrey));
    painter.setPen(QPen(border, hasFocus() ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

void TokenRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TokenRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit tapped();
        return;
    }
    QWidget::keyPressEvent(event);
}
