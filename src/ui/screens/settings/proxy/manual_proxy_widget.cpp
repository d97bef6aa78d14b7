#include "ui/screens/settings/proxy/manual_proxy_widget.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "ui/main_window.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_switch.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/transaction/input_fields/input_entry_frame.h"
#include "ui/widgets/transaction/input_fields/password_character_style.h"
#include "utils/app_localizations.h"
#include "utils/settings/proxy_settings.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ManualProxyWidget"_s);
    return l;
}

constexpr int spacing = 15;
constexpr int pairGap = 10;

QLabel *hint(const LocalizedText &text, bool dark)
{
    auto *label = new QLabel;
    LanguageBinding::setText(label, text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    Styles::body(dark).applyTo(label);
    return label;
}

QLabel *failureMessage(const QString &objectName, const LocalizedText &text, bool dark)
{
    QLabel *label = hint(text, dark);
    label->setObjectName(objectName);
    LanguageBinding::setAccessibleName(label, text);
    Styles::body(dark).withColor(KyvColors::color(KyvColors::errorRed)).applyTo(label);
    label->setVisible(false);
    return label;
}

const QString passwordKey = u"proxy password"_s;
} // namespace

ManualProxyWidget::ManualProxyWidget(bool dark, QWidget *parent)
    : QWidget(parent), _dark(dark), _noproxy(new QPlainTextEdit)
{
    setObjectName(u"manualProxyWidget"_s);
    _address = _lineField(u"proxyAddressField"_s, &AppLocalizations::address);
    _port = _lineField(u"proxyPortField"_s, &AppLocalizations::port);
    _addressRow =
        _pairRow(InputEntryFrame::outlining(_address, dark), InputEntryFrame::outlining(_port, dark));

    _noproxy->setObjectName(u"proxyNoproxyField"_s);
    LanguageBinding::setAccessibleName(_noproxy, &AppLocalizations::no_proxy_info);
    _noproxy->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    _noproxy->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _noproxy->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _noproxy->setTabChangesFocus(true);
    Styles::body(dark).applyTo(_noproxy);
    Styles::defaultInputDecoration().applyTo(_noproxy);
    _noproxy->setFixedHeight(QFontMetrics(_noproxy->font()).lineSpacing() * noproxyLines + 4);
    InputEntryFrame *noproxyFrame = InputEntryFrame::outlining(_noproxy, dark);

    _authenticationRow = new SwitchRow(&AppLocalizations::enable_proxy_authentication, dark);
    _authenticationRow->switchButton()->setObjectName(u"proxyAuthenticationSwitch"_s);

    _username = _lineField(u"proxyUsernameField"_s, &AppLocalizations::username);
    _password = _lineField(u"proxyPasswordField"_s, &AppLocalizations::password);
    auto *hidden = new PasswordCharacterStyle(passwordCharacter);
    hidden->setParent(_password);
    _password->setStyle(hidden);
    _password->setEchoMode(QLineEdit::Password);
    _password->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    _credentialsRow =
        _pairRow(InputEntryFrame::outlining(_username, dark), InputEntryFrame::outlining(_password, dark));
    _credentialsRow->setObjectName(u"proxyCredentialsRow"_s);
    _credentialsRow->setVisible(false);
    _passwordNotStored =
        failureMessage(u"proxyPasswordNotStored"_s, &AppLocalizations::proxy_password_not_stored, dark);
    _notSaved = failureMessage(u"proxySettingsNotSaved"_s, &AppLocalizations::proxy_settings_not_saved, dark);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(hint(&AppLocalizations::proxy_info, dark));
    layout->addWidget(_addressRow);
    layout->addWidget(hint(&AppLocalizations::no_proxy_info, dark));
    layout->addWidget(noproxyFrame);
    layout->addWidget(_authenticationRow);
    layout->addWidget(_credentialsRow);
    layout->addWidget(_passwordNotStored);
    layout->addWidget(_notSaved);

    setTabOrder(_address, _port);
    setTabOrder(_port, _noproxy);
    setTabOrder(_noproxy, _authenticationRow->switchButton());
    setTabOrder(_authenticationRow->switchButton(), _username);
    setTabOrder(_username, _password);

    setEnabled(false);
    startDetached(_load(), logger(), u"Loading the manual proxy"_s);
}

KyvSwitch *ManualProxyWidget::authenticationSwitch() const
{
    return _authenticationRow->switchButton();
}

QLineEdit *ManualProxyWidget::_lineField(const QString &objectName, const LocalizedText &label)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    LanguageBinding::setAccessibleName(field, label);
    Styles::body(_dark).applyTo(field);
    Styles::defaultInputDecoration().applyTo(field);
    return field;
}

QWidget *ManualProxyWidget::_pairRow(InputEntryFrame *first, InputEntryFrame *second)
{
    auto *row = new QWidget;
    first->setParent(row);
    second->setParent(row);
    const TextStyle labelStyle = Styles::tiny(_dark);
    // The fields' names are their labels; the binding comes after the fields' own, so it takes their
    // names in the new language.
    LanguageBinding::follow(row, [first, second, labelStyle] {
        for (InputEntryFrame *frame : {first, second})
            frame->setLabel(frame->editor()->accessibleName(), labelStyle);
    });
    row->setFixedHeight(qMax(first->sizeHint().height(), second->sizeHint().height()));
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->installEventFilter(this);
    return row;
}

void ManualProxyWidget::_layoutPairRow(QWidget *row) const
{
    const QList<InputEntryFrame *> frames = row->findChildren<InputEntryFrame *>(Qt::FindDirectChildrenOnly);
    if (frames.size() != 2)
        return;
    const QWidget *top = window();
    const int screenWidth = top && top != this && top->width() > 0 ? top->width() : MainWindow::defaultWidth;
    const bool address = row == _addressRow;
    qreal first = screenWidth * (address ? addressWidthFraction : credentialWidthFraction);
    qreal second = screenWidth * (address ? portWidthFraction : credentialWidthFraction);
    // A narrow window: both shrink alike, so that they stay side by side.
    const qreal available = qMax(0, row->width() - pairGap);
    if (first + second > available) {
        const qreal scale = available / (first + second);
        first *= scale;
        second *= scale;
    }
    const int height = row->height();
    frames[0]->setGeometry(0, 0, qRound(first), height);
    frames[1]->setGeometry(row->width() - qRound(second), 0, qRound(second), height);
}

bool ManualProxyWidget::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == _addressRow || watched == _credentialsRow) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        _layoutPairRow(static_cast<QWidget *>(watched));
    return QWidget::eventFilter(watched, event);
}

GuardedTask<void> ManualProxyWidget::_load()
{
    const std::optional<QString> address = co_await ProxySettings::loadProxyAddress();
    const std::optional<QString> port = co_await ProxySettings::loadProxyPort();
    const bool authentication = co_await ProxySettings::loadEnableProxyAuthentication();
    const std::optional<QString> username = co_await ProxySettings::loadProxyUsername();
    const std::optional<QString> password = co_await ProxySettings::loadProxyPassword();
    const std::optional<QString> noproxy = co_await ProxySettings::loadNoproxy();
    _address->setText(address.value_or(QString()));
    _port->setText(port.value_or(QString()));
    _username->setText(username.value_or(QString()));
    _password->setText(password.value_or(QString()));
    _noproxy->setPlainText(noproxy.value_or(QString()));
    for (QLineEdit *field : {_address, _port, _username, _password})
        field->setCursorPosition(0);
    _authentication = authentication;
    _authenticationRow->switchButton()->setChecked(authentication);
    _credentialsRow->setVisible(authentication);
    _watchFields();
    _loaded = true;
    setEnabled(true);
    logger().debug(u"Manual proxy form ready"_s);
    emit loaded();
}

void ManualProxyWidget::_watchFields()
{
    connect(_address, &QLineEdit::textChanged, this, [this](const QString &text) {
        _save(ProxySettings::saveProxyAddress(text), u"proxy address"_s);
    });
    connect(_port, &QLineEdit::textChanged, this,
            [this](const QString &text) { _save(ProxySettings::saveProxyPort(text), u"proxy port"_s); });
    connect(_noproxy, &QPlainTextEdit::textChanged, this,
            [this] { _save(ProxySettings::saveNoproxy(_noproxy->toPlainText()), u"proxy exceptions"_s); });
    connect(_username, &QLineEdit::textChanged, this, [this](const QString &text) {
        _save(ProxySettings::saveProxyUsername(text), u"proxy user name"_s);
    });
    connect(_password, &QLineEdit::textChanged, this,
            [this](const QString &text) { _save(ProxySettings::saveProxyPassword(text), passwordKey); });
    connect(_authenticationRow->switchButton(), &KyvSwitch::toggled, this,
            &ManualProxyWidget::_onAuthenticationToggled);
}

void ManualProxyWidget::_onAuthenticationToggled(bool on)
{
    _authentication = on;
    _credentialsRow->setVisible(on);
    _save(ProxySettings::saveEnableProxyAuthentication(on), u"proxy authentication"_s);
}

void ManualProxyWidget::_save(QCoro::Task<bool> saving, const QString &field)
{
    const int attempt = ++_attempts[field];
    startDetached(_noteOutcome(std::move(saving), field, attempt), logger(), u"Saving the "_s + field);
}

GuardedTask<void> ManualProxyWidget::_noteOutcome(QCoro::Task<bool> saving, QString field, int attempt)
{
    // A failure is logged by the store, never with the value.
    const bool saved = co_await std::move(saving);
    if (attempt != _attempts.value(field))
        co_return; // a later change of the field is what the store is to hold
    if (saved)
        _unsaved.remove(field);
    else
        _unsaved.insert(field);
    _passwordNotStored->setVisible(_unsaved.contains(passwordKey));
    _notSaved->setVisible(!_unsaved.isEmpty() && (_unsaved.size() > 1 || !_unsaved.contains(passwordKey)));
}
