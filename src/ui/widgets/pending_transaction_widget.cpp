#include "ui/widgets/pending_transaction_widget.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/language_binding.h"
#include "utils/app_localizations.h"

#include <QDateTime>
#include <QPainter>
#include <QScopeGuard>
#include <QUrl>

#include <utility>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"PendingTransactionWidget"_s);
    return l;
}

constexpr int space = 10;
constexpr int avatarSize = 40;
constexpr int avatarIconSize = 22;
constexpr int lineGap = 4;

} // namespace

PendingTransactionWidget::PendingTransactionWidget(PendingTransaction pendingTransaction,
                                                   std::optional<QString> encodedConfig,
                                                   std::function<void()> onFinished, bool dark,
                                                   QWidget *parent)
    : KeyboardButton(parent)
    , _pendingTransaction(std::move(pendingTransaction))
    , _onFinished(std::move(onFinished))
    , _dark(dark)
{
    setObjectName(u"pendingTransaction"_s);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(Styles::body(dark).font());
    _dateFont = Styles::tiny(dark).font();
    LanguageBinding::follow(this, [this, encodedConfig] {
        _serviceLine = _buildTransactionAtServiceRow(encodedConfig);
        _dateLine = _buildDateRow();
        setText(_serviceLine);
        setAccessibleName(_serviceLine);
        setAccessibleDescription(_dateLine);
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_starting)
            return;
        startDetached(_startTransaction(), logger(), u"Starting a pending transaction"_s);
    });
}

QString
PendingTransactionWidget::_buildTransactionAtServiceRow(const std::optional<QString> &encodedConfig) const
{
    const AppLocalizations &texts = AppLocalizations::of();
    const QString service = _pendingTransaction.getService(encodedConfig, texts.unknown_service())
                                .value_or(texts.unknown_service());
    return texts.pending_transaction() + u' ' + texts.at() + u' ' + service;
}

QString PendingTransactionWidget::_buildDateRow() const
{
    const QDateTime arrived =
        QDateTime::fromMSecsSinceEpoch(_pendingTransaction.pendingTransactionDate).toLocalTime();
    return AppLocalizations::of().date() + u": "_s + arrived.toString(u"dd.MM.yyyy, HH:mm:ss"_s);
}

GuardedTask<void> PendingTransactionWidget::_startTransaction()
{
    logger().debug(u"Starting pending transaction..."_s);
    Navigator *navigator = Navigator::of(this);
    if (!navigator) {
        logger().warning(u"No window to open the request in"_s);
        co_return;
    }
    _starting = true;
    const QString text = _pendingTransaction.pendingTransactionUri;
    // The list is made anew when the request is over, which removes this row: the action is kept apart,
    // and runs also when the row is gone before.
    const auto finished = qScopeGuard([onFinished = _onFinished] {
        if (onFinished)
            onFinished();
    });
    auto *screen = new RequestHandlerScreen(QUrl(text.trimmed(), QUrl::TolerantMode));
    screen->setPendingTransactionUri(text);
    co_await navigator->push(screen);
    _starting = false;
}

QSize PendingTransactionWidget::sizeHint() const
{
    const int lines = fontMetrics().height() + lineGap + QFontMetrics(_dateFont).height();
    return {320, std::max(avatarSize, lines) + 2 * space};
}

void PendingTransactionWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor foreground = KyvColors::foreground(_dark);
    if (isDown())
        painter.fillRect(rect(), KyvColors::withOpacity(KyvColors::pressedGrey, 0.5));

    const QRect circle(space, (height() - avatarSize) / 2, avatarSize, avatarSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KyvColors::withOpacity(_dark ? KyvColors::white : KyvColors::black, 0.07));
    painter.drawEllipse(circle);
    constexpr int inset = (avatarSize - avatarIconSize) / 2;
    const QRect picture = circle.adjusted(inset, inset, -inset, -inset);
    painter.drawPixmap(picture, KyvAssets::pixmap(u"assets/icons/arrow_forward.svg"_s, picture.size(),
                                                  foreground, devicePixelRatioF()));

    const int left = circle.right() + 1 + space + 6;
    const int textWidth = std::max(1, width() - left - space);
    const int titleHeight = fontMetrics().height();
    const QFontMetrics dateMetrics(_dateFont);
    const int top = (height() - titleHeight - lineGap - dateMetrics.height()) / 2;
    painter.setPen(Styles::body(_dark).color.value_or(foreground));
    painter.setFont(font());
    painter.drawText(QRect(left, top, textWidth, titleHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     fontMetrics().elidedText(_serviceLine, Qt::ElideRight, textWidth));
    painter.setPen(Styles::tiny(_dark).color.value_or(foreground));
    painter.setFont(_dateFont);
    painter.drawText(QRect(left, top + titleHeight + lineGap, textWidth, dateMetrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     dateMetrics.elidedText(_dateLine, Qt::ElideRight, textWidth));

    if (hasFocus() && _focusVisible) {
        KeyboardFocus::paintRing(painter, QRectF(rect()).adjusted(2, 2, -2, -2), _dark);
    }
}
