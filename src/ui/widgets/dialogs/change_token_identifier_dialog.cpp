#include "ui/widgets/dialogs/change_token_identifier_dialog.h"

#include "ui/navigator.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/outlined_text_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/transaction/input_fields/input_entry_frame.h"
#include "utils/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QVariantMap>

using namespace Qt::StringLiterals;

ChangeTokenIdentifierDialog::ChangeTokenIdentifierDialog(const QString &tokenName, bool darkModeOn,
                                                         QWidget *parent)
    : ModalDialog(darkModeOn, parent)
    , _title(new QLabel)
    , _field(new QLineEdit(tokenName))
    , _cancel(new OutlinedTextButton(
          &AppLocalizations::cancel, [this] { closeWithoutResult(); }, std::nullopt, darkModeOn))
    , _confirm(new FilledTextButton(
          &AppLocalizations::confirm, [this] { _confirmIfConfirmable(); }, darkModeOn))
{
    setObjectName(u"changeTokenIdentifierDialog"_s);
    LanguageBinding::setText(_title, &AppLocalizations::change_access_key_identifier);
    LanguageBinding::setAccessibleName(this, &AppLocalizations::change_access_key_identifier);

    _title->setObjectName(u"changeTokenIdentifierTitle"_s);
    _title->setAlignment(Qt::AlignCenter);
    _title->setWordWrap(true);
    _title->setTextFormat(Qt::PlainText);
    Styles::bodyMedium(darkModeOn).applyTo(_title);

    auto *label = new QLabel;
    LanguageBinding::setText(label, &AppLocalizations::new_access_key_identifier);
    label->setTextFormat(Qt::PlainText);
    Styles::tiny(darkModeOn).applyTo(label);
    label->setBuddy(_field);
    _field->setObjectName(u"changeTokenIdentifierField"_s);
    LanguageBinding::setAccessibleName(_field, &AppLocalizations::new_access_key_identifier);
    LanguageBinding::follow(
        _field, [w = _field] { w->setPlaceholderText(AppLocalizations::of().new_access_key_identifier()); });
    Styles::body(darkModeOn).applyTo(_field);
    Styles::defaultInputDecoration().applyTo(_field);
    InputEntryFrame *fieldFrame = InputEntryFrame::outlining(_field, darkModeOn);
    connect(_field, &QLineEdit::textChanged, this, &ChangeTokenIdentifierDialog::_updateConfirmable);

    _cancel->setObjectName(u"changeTokenIdentifierCancelButton"_s);
    _confirm->setObjectName(u"changeTokenIdentifierConfirmButton"_s);

    QHBoxLayout *buttons = cancelConfirmRow(_cancel, _confirm);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(0);
    layout->addWidget(_title);
    layout->addSpacing(20);
    layout->addWidget(label);
    layout->addSpacing(4);
    layout->addWidget(fieldFrame);
    layout->addSpacing(20);
    layout->addLayout(buttons);

    _updateConfirmable();
}

QCoro::Task<std::optional<QString>>
ChangeTokenIdentifierDialog::ask(QWidget *context, const QString &tokenName, bool darkModeOn)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    const std::optional<QVariant> result =
        co_await navigator->showDialog(new ChangeTokenIdentifierDialog(tokenName, darkModeOn));
    if (!result || !result->toMap().contains(u"tokenName"_s))
        co_return std::nullopt;
    co_return result->toMap().value(u"tokenName"_s).toString();
}

void ChangeTokenIdentifierDialog::_updateConfirmable()
{
    _confirmable = !_field->text().trimmed().isEmpty();
    _confirm->setFaded(!_confirmable);
}

void ChangeTokenIdentifierDialog::_confirmIfConfirmable()
{
    if (!_confirmable)
        return;
    close(QVariantMap{{u"tokenName"_s, _field->text()}});
}

void ChangeTokenIdentifierDialog::onAccept()
{
    _confirmIfConfirmable();
}

QWidget *ChangeTokenIdentifierDialog::initialFocusWidget()
{
    _field->selectAll();
    return _field;
}
