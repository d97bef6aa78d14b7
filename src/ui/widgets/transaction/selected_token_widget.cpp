#include "ui/widgets/transaction/selected_token_widget.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "model/database/kyv_database.h"
#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"
#include "ui/widgets/transaction/selected_token_row.h"
#include "utils/app_localizations.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"SelectedTokenWidget"_s);
    return l;
}

constexpr int badgeSize = 40;
constexpr int arrowSize = 16;

// The round badge with the key symbol.
class KeyBadge : public QWidget
{
public:
    KeyBadge(bool dark, QColor tint, QWidget *parent) : QWidget(parent), _dark(dark), _tint(std::move(tint))
    {
        setFixedSize(badgeSize, badgeSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(KyvColors::withOpacity(_dark ? KyvColors::white : KyvColors::black, 0.07));
        painter.drawEllipse(rect());
        // An inset of 8 on each side of the badge of 40 leaves a square of 24 for the symbol.
        const int inset = 8;
        const QRect icon = rect().adjusted(inset, inset, -inset, -inset);
        painter.drawPixmap(
            icon, KyvAssets::pixmap(u"assets/icons/key.svg"_s, icon.size(), _tint, devicePixelRatioF()));
    }

private:
    bool _dark;
    QColor _tint;
};

// Decides whether an account line exists at all: for other use cases `_accountLine` stays null and
// the database is not read.
bool usesAccount(UseCase useCase)
{
    return useCase == UseCase::authenticate || useCase == UseCase::authorize;
}

QLabel *styledLabel(const QString &text, const TextStyle &style, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Markup in a key's name shows as typed instead of being rendered.
    label->setTextFormat(Qt::PlainText);
    style.applyTo(label);
    return label;
}
} // namespace

SelectedTokenWidget::SelectedTokenWidget(Token selectedToken, bool isPersonalized, UseCase useCase,
                                         Service service, QList<InputFieldWidget *> tokenInputFieldWidgets,
                                         bool tokenChangeable, ClientCustomization clientCustomization,
                                         std::function<void()> onTokenTap, QWidget *parent)
    : QWidget(parent)
    , _selectedToken(std::move(selectedToken))
    , _isPersonalized(isPersonalized)
    , _useCase(useCase)
    , _service(std::move(service))
    , _tokenInputFieldWidgets(std::move(tokenInputFieldWidgets))
    , _tokenChangeable(tokenChangeable)
    , _clientCustomization(std::move(clientCustomization))
    , _onTokenTap(std::move(onTokenTap))
{
    setObjectName(u"selectedTokenWidget"_s);
    const bool dark = _clientCustomization.useDarkColors();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);

    _row = new SelectedTokenRow(_tokenChangeable, dark, this);
    _row->setObjectName(u"selectedTokenRow"_s);
    _row->setAccessibleName(_selectedToken.tokenName);
    connect(_row, &QAbstractButton::clicked, this, [this] {
        if (!_tokenChangeable || !_onTokenTap)
            return;
        // The action may replace this widget: run it once the click is done.
        const std::function<void()> action = _onTokenTap;
        QMetaObject::invokeMethod(
            this, [action] { action(); }, Qt::QueuedConnection);
    });
    auto *rowLayout = new QHBoxLayout(_row);
    const int ring = SelectedTokenRow::ringRoom;
    rowLayout->setContentsMargins(ring, ring, ring, ring);
    rowLayout->setSpacing(0);
    rowLayout->addWidget(
        new KeyBadge(dark, KyvColors::serviceColor(_clientCustomization.getBaseColor(), dark), _row), 0,
        Qt::AlignVCenter);

    _textColumn = new QWidget(_row);
    auto *textLayout = new QVBoxLayout(_textColumn);
    textLayout->setSpacing(3);
    _nameLabel =
        styledLabel(_selectedToken.tokenName, Styles::body(dark), u"selectedTokenName"_s, _textColumn);
    textLayout->addWidget(_nameLabel);
    _keyLine = styledLabel(keyLineText(_selectedToken, _isPersonalized), Styles::tiny(dark),
                           u"selectedTokenKeyLine"_s, _textColumn);
    _keyLine->setVisible(!_keyLine->text().isEmpty());
    textLayout->addWidget(_keyLine);
    if (usesAccount(_useCase)) {
        _accountLine = styledLabel(AppLocalizations::of().for_prefix(), Styles::tiny(dark),
                                   u"selectedTokenAccountLine"_s, _textColumn);
        textLayout->addWidget(_accountLine);
    }
    rowLayout->addWidget(_textColumn, 1);

    if (_tokenChangeable) {
        auto *arrow = new QLabel(_row);
        arrow->setObjectName(u"selectedTokenArrow"_s);
        arrow->setPixmap(KyvAssets::pixmap(u"assets/icons/arrow_forward.svg"_s, QSize(arrowSize, arrowSize),
                                           dark ? KyvColors::color(KyvColors::white)
                                                : KyvColors::color(KyvColors::darkBlueGrey),
                                           devicePixelRatioF()));
        rowLayout->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    column->addWidget(_row);
    _describeRow();

    for (InputFieldWidget *widget : _tokenInputFieldWidgets) {
        widget->setParent(this);
        column->addWidget(widget);
    }

    if (_accountLine)
        startDetached(_loadAccountId(), logger(), u"Reading the account"_s);
    // The lines in another language; the key's name and the account stay as they are.
    LanguageBinding::onChange(this, [this] {
        _keyLine->setText(keyLineText(_selectedToken, _isPersonalized));
        if (_accountLine && !_accountLine->isHidden())
            _accountLine->setText(_accountId ? AppLocalizations::of().for_prefix() + u' ' + *_accountId
                                             : AppLocalizations::of().for_prefix());
        _describeRow();
    });
}

// The first matching case wins, so the order counts: a personalized stick token with a creation
// date shows its reader's name, not the date. An empty result, as for user name and password keys,
// makes the constructor hide the line.
QString SelectedTokenWidget::keyLineText(const Token &token, bool isPersonalized)
{
    const AppLocalizations &texts = AppLocalizations::of();
    if (!isPersonalized)
        return texts.getTokenSecurityInformation(token);
    if (token.isUsernamePassword())
        return {};
    if (token.isStickToken())
        return token.readerName.value_or(QString());
    if (token.isElectronicHealthCard())
        return texts.getTokenDisplayName(token.tokenType);
    if (token.creationDate) {
        // The date is stored as milliseconds since 1970 in UTC and shown in local time: 0 reads
        // 01.01.1970, 01:00:00 at UTC+1.
        const QDateTime created = QDateTime::fromMSecsSinceEpoch(*token.creationDate).toLocalTime();
        return texts.created_on() + created.toString(u"dd.MM.yyyy, HH:mm:ss"_s);
    }
    return {};
}

GuardedTask<void> SelectedTokenWidget::_loadAccountId()
{
    std::optional<User> user;
    try {
        user = co_await KyvDatabase::instance().getOldestUserForTokenAndService(_selectedToken, _service);
    } catch (const std::exception &e) {
        logger().error(u"Unable to read the account: "_s + QString::fromUtf8(e.what()));
    }
    if (!_accountLine)
        co_return;
    if (user && user->accountId) {
        _accountId = user->accountId;
        _accountLine->setText(AppLocalizations::of().for_prefix() + u' ' + *user->accountId);
    } else {
        _accountLine->clear();
        _accountLine->hide();
    }
    _describeRow();
}

void SelectedTokenWidget::_describeRow()
{
    // Screen readers hear the key's name, then the lines below it, as they are shown.
    QStringList lines;
    if (!_keyLine->text().isEmpty())
        lines << _keyLine->text();
    if (_accountLine && !_accountLine->text().isEmpty() &&
        _accountLine->text() != AppLocalizations::of().for_prefix())
        lines << _accountLine->text();
    _row->setAccessibleDescription(lines.join(u", "_s));
}

void SelectedTokenWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // 5 % of the screen width on either side of the text column.
    const QWidget *top = window();
    // The margin follows the top-level window, not this widget: a window 400 wide gives 20 on each
    // side.
    const int side = static_cast<int>(std::lround((top ? top->width() : width()) * 0.05));
    if (_textColumn && _textColumn->layout())
        _textColumn->layout()->setContentsMargins(side, 0, side, 0);
}
