#include "ui/widgets/transaction/input_fields/new_password_widget.h"

#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/transaction/input_fields/input_entry_frame.h"
#include "ui/widgets/transaction/input_fields/password_strength_indicator.h"
#include "utils/app_localizations.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int paddingForOneIcon = 48;
constexpr int paddingForTwoIcons = 95;
constexpr int gapBetweenEntries = 15;
} // namespace

NewPasswordWidget::NewPasswordWidget(std::shared_ptr<PasswordInputField> inputField, bool showStrengthBar,
                                     const ClientCustomization &clientCustomization, QWidget *parent)
    : InputFieldWidget(clientCustomization, parent), _field(std::move(inputField))
{
    setObjectName(u"newPasswordWidget"_s);
    if (!_field->value)
        _field->value = QString();
    const AppLocalizations &texts = AppLocalizations::of();
    const QString label = _field->label.value_or(texts.password());
    const bool hasTooltip = _field->tooltip && !_field->tooltip->isEmpty();

    _first = _createEntry(label, u"passwordEntry"_s);
    _second = _createEntry(label + texts.confirm_postfix(), u"confirmationEntry"_s);
    // A value kept from an earlier widget of the same field was entered twice.
    _setTextWithTypingLimit(_first, *_field->value, _field->lengthLimit());
    _setTextWithTypingLimit(_second, *_field->value, _field->lengthLimit());

    _firstFrame = new InputEntryFrame(_first);
    _firstFrame->setObjectName(u"passwordFrame"_s);
    _secondFrame = new InputEntryFrame(_second);
    _secondFrame->setObjectName(u"confirmationFrame"_s);
    _outlineEditable(_firstFrame, label);
    _outlineEditable(_secondFrame, label + texts.confirm_postfix());
    if (hasTooltip) {
        _tooltipIcon = _createTooltipIcon(label);
        _firstFrame->addTrailingWidget(_tooltipIcon);
    }
    _obscuritySwitcher = _createObscuritySwitcher(label);
    _firstFrame->addTrailingWidget(_obscuritySwitcher);
    const QMargins padding = editableInputDecoration().contentPadding;
    _firstFrame->setContentPadding(
        {padding.left(), 0, hasTooltip ? paddingForTwoIcons : paddingForOneIcon, 0});
    _secondFrame->setContentPadding(padding);
    if (showStrengthBar) {
        _strength = new PasswordStrengthIndicator;
        _firstFrame->setBottomBar(_strength);
        _strength->setPassword(_first->text());
    }

    _tooShortLabel = new QLabel(texts.password_too_short());
    _tooShortLabel->setObjectName(u"passwordTooShort"_s);
    _tooShortLabel->setTextFormat(Qt::PlainText);
    _tooShortLabel->setContentsMargins(0, 0, 0, 5);
    Styles::tinyGray().withColor(KyvColors::color(KyvColors::errorRed)).applyTo(_tooShortLabel);
    _tooShortLabel->setVisible(false);

    _firstDefective = _createDefectiveMessage();
    _secondDefective = _createDefectiveMessage();
    _secondDefective->setObjectName(u"confirmationDefectiveMessage"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_tooShortLabel);
    layout->addWidget(_firstDefective);
    layout->addWidget(_firstFrame);
    layout->addSpacing(gapBetweenEntries);
    layout->addWidget(_secondDefective);
    layout->addWidget(_secondFrame);

    // Reading order: the first entry, its icons at the top right, the confirmation.
    QList<QWidget *> stops{_first};
    if (_tooltipIcon)
        stops << _tooltipIcon;
    stops << _obscuritySwitcher << _second;
    for (qsizetype i = 1; i < stops.size(); ++i)
        setTabOrder(stops[i - 1], stops[i]);
    _setFocusNode(_first);
    connect(_first, &QLineEdit::textChanged, this, [this] {
        const std::optional<int> minimum = _field->minLength;
        const QString text = _first->text();
        _tooShort = minimum && !text.isEmpty() && text.size() < *minimum;
        if (_strength)
            _strength->setPassword(text);
        _onEntryChanged();
    });
    connect(_second, &QLineEdit::textChanged, this, &NewPasswordWidget::_onEntryChanged);
    _updateDefectiveMessages();
}

QLineEdit *NewPasswordWidget::_createEntry(const QString &label, const QString &objectName)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setAccessibleName(label);
    edit->setFrame(false);
    _styleEntry(edit);
    _setObscured(edit, isObscured());
    edit->setFocusPolicy(Qt::StrongFocus);
    return edit;
}

void NewPasswordWidget::_onEntryChanged()
{
    const QString first = _first->text();
    // A mismatch clears the value at once: after "abc" and "abc", changing the second entry to
    // "abcd" stores the empty text, so an outdated password never stays in the field.
    _field->value = first == _second->text() ? first : QString();
    _updateDefectiveMessages();
    emit changed();
}

void NewPasswordWidget::_updateDefectiveMessages()
{
    if (!_tooShortLabel)
        return; // still being built
    const bool shown = _defectiveMessageShown();
    const bool firstEmpty = _first->text().isEmpty();
    const bool firstMarked = shown && firstEmpty && !_tooShort;
    const bool secondMarked = shown && (_second->text().isEmpty() || _second->text() != _first->text());
    _tooShortLabel->setVisible(_tooShort);
    _firstDefective->setVisible(firstMarked);
    _secondDefective->setVisible(secondMarked);
    // Screen readers hear with each entry the message shown above it.
    _describeEntry(_first, _tooShort     ? _tooShortLabel->text()
                           : firstMarked ? defectiveMessageText()
                                         : QString());
    _describeEntry(_second, secondMarked ? defectiveMessageText() : QString());
}

void NewPasswordWidget::_onObscurityChanged()
{
    _setObscured(_first, isObscured());
    _setObscured(_second, isObscured());
    _updateDefectiveMessages();
    emit changed();
}
