#include "ui/widgets/transaction/input_fields/input_field_widget.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/transaction/input_fields/input_entry_frame.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "model/sdk/inputfields/date_input_field.h"
#include "model/sdk/inputfields/fixed_text_input_field.h"
#include "model/sdk/inputfields/header_input_field.h"
#include "model/sdk/inputfields/hidden_input_field.h"
#include "model/sdk/inputfields/image_input_field.h"
#include "model/sdk/inputfields/invalid_input_field.h"
#include "model/sdk/inputfields/link_input_field.h"
#include "model/sdk/inputfields/meta_input_field.h"
#include "model/sdk/inputfields/numeric_input_field.h"
#include "model/sdk/inputfields/password_input_field.h"
#include "model/sdk/inputfields/spacing_input_field.h"
#include "model/sdk/inputfields/text_area_input_field.h"
#include "model/sdk/inputfields/text_input_field.h"
#include "model/sdk/inputfields/upload_input_field.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/tooltip_widget.h"
#include "ui/widgets/transaction/input_fields/date_widget.h"
#include "ui/widgets/transaction/input_fields/fixedtext_widget.h"
#include "ui/widgets/transaction/input_fields/header_widget.h"
#include "ui/widgets/transaction/input_fields/hidden_widget.h"
#include "ui/widgets/transaction/input_fields/image_widget.h"
#include "ui/widgets/transaction/input_fields/invalid_input_field_widget.h"
#include "ui/widgets/transaction/input_fields/link_widget.h"
#include "ui/widgets/transaction/input_fields/meta_widget.h"
#include "ui/widgets/transaction/input_fields/new_password_widget.h"
#include "ui/widgets/transaction/input_fields/numeric_widget.h"
#include "ui/widgets/transaction/input_fields/password_character_style.h"
#include "ui/widgets/transaction/input_fields/password_widget.h"
#include "ui/widgets/transaction/input_fields/spacing_widget.h"
#include "ui/widgets/transaction/input_fields/text_area_widget.h"
#include "ui/widgets/transaction/input_fields/text_widget.h"
#include "ui/widgets/transaction/upload_widget.h"
#include "ui/widgets/ui_texts.h"
#include "utils/app_localizations.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"InputFieldWidget"_s);
    return l;
}

// What an entry's accessible description says besides a defective message (a date entry's hint).
constexpr auto accessibleHintProperty = "kyvAccessibleHint";

// Gives an empty pointer when the object is not a Field; otherwise the result shares ownership
// with `field`.
template <typename Field>
std::shared_ptr<Field> as(const std::shared_ptr<InputField> &field)
{
    return std::dynamic_pointer_cast<Field>(field);
}

// The kind selects the case and the cast then confirms the object's real type. If they disagree,
// say kind Text on an object that is no TextInputField, the case breaks out and the field ends as
// an InvalidInputFieldWidget, like one of kind Invalid. `field` must not be null.
InputFieldWidget *makeWidget(const std::shared_ptr<InputField> &field,
                             const ClientCustomization &customization, bool buildNewPasswordWidget,
                             bool showStrengthBar, QWidget *parent)
{
    switch (field->kind()) {
    case InputFieldKind::Upload:
        if (auto f = as<UploadInputField>(field))
            return new UploadWidget(f, customization, parent);
        break;
    case InputFieldKind::TextArea:
        if (auto f = as<TextAreaInputField>(field))
            return new TextAreaWidget(f, customization, parent);
        break;
    case InputFieldKind::Text:
        if (auto f = as<TextInputField>(field))
            return new TextWidget(f, customization, parent);
        break;
    case InputFieldKind::Spacing:
        if (auto f = as<SpacingInputField>(field))
            return new SpacingWidget(f, customization, parent);
        break;
    case InputFieldKind::Password:
        if (auto f = as<PasswordInputField>(field)) {
            if (buildNewPasswordWidget)
                return new NewPasswordWidget(f, showStrengthBar, customization, parent);
            return new PasswordWidget(f, customization, parent);
        }
        break;
    case InputFieldKind::Numeric:
        if (auto f = as<NumericInputField>(field))
            return new NumericWidget(f, customization, parent);
        break;
    case InputFieldKind::Meta:
        if (auto f = as<MetaInputField>(field))
            return new MetaWidget(f, customization, parent);
        break;
    case InputFieldKind::Link:
        if (auto f = as<LinkInputField>(field))
            return new LinkWidget(f, customization, parent);
        break;
    case InputFieldKind::Image:
        if (auto f = as<ImageInputField>(field))
            return new ImageWidget(f, customization, parent);
        break;
    case InputFieldKind::Hidden:
        if (auto f = as<HiddenInputField>(field))
            return new HiddenWidget(f, customization, parent);
        break;
    case InputFieldKind::Header:
        if (auto f = as<HeaderInputField>(field))
            return new HeaderWidget(f, customization, parent);
        break;
    case InputFieldKind::FixedText:
        if (auto f = as<FixedTextInputField>(field))
            return new FixedtextWidget(f, customization, parent);
        break;
    case InputFieldKind::Date:
        if (auto f = as<DateInputField>(field))
            return new DateWidget(f, customization, parent);
        break;
    case InputFieldKind::Invalid:
        break;
    }
    return new InvalidInputFieldWidget(field, customization, parent);
}

} // namespace

InputFieldWidget *InputFieldWidget::fromInputField(const std::shared_ptr<InputField> &field,
                                                   const ClientCustomization &clientCustomization,
                                                   std::function<void()> onChanged,
                                                   bool buildNewPasswordWidget, bool showStrengthBar,
                                                   QWidget *parent)
{
    // A null field is caught here because makeWidget() reads its kind at once.
    InputFieldWidget *widget =
        field ? makeWidget(field, clientCustomization, buildNewPasswordWidget, showStrengthBar, parent)
              : new InvalidInputFieldWidget(field, clientCustomization, parent);
    // An empty std::function throws when called, so it is not connected. With the widget as
    // context the connection ends when the widget is destroyed; whatever the callback captures has
    // to stay valid until then.
    if (onChanged)
        connect(widget, &InputFieldWidget::changed, widget, std::move(onChanged));
    return widget;
}

InputFieldWidget::InputFieldWidget(const ClientCustomization &clientCustomization, QWidget *parent)
    : QWidget(parent), _clientCustomization(clientCustomization)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The client's texts in another language: "Invalid Input!" where it shows, the show/hide switches'
    // names. The field's own label and hint are the service's and stay.
    LanguageBinding::onChange(this, [this] {
        const QLocale english(QLocale::English);
        const QLocale german(QLocale::German);
        if (_defectiveMessageText == AppLocalizations(english).invalid_input() ||
            _defectiveMessageText == AppLocalizations(german).invalid_input())
            setDefectiveMessageText(AppLocalizations::of().invalid_input());
        const QString name = _obscured ? UiTexts::showPassword() : UiTexts::hidePassword();
        for (const QPointer<KyvIconButton> &icon : std::as_const(_obscuritySwitchers)) {
            if (icon) {
                icon->setAccessibleName(name);
                icon->setToolTip(name);
            }
        }
    });
}

// The window may be gone before this widget; the QPointer is null then.
InputFieldWidget::~InputFieldWidget()
{
    if (_watchedWindow)
        _watchedWindow->removeEventFilter(this);
}

QColor InputFieldWidget::baseColor() const
{
    return KyvColors::serviceColor(_customizationColor(), darkModeOn());
}

QColor InputFieldWidget::_customizationColor() const
{
    const QColor color = _clientCustomization.getBaseColor();
    return color.isValid() ? color : KyvColors::color(defaultBaseColor);
}

// The side padding of 15 and the radius of 4 equal the frame's own defaults, and
// _outlineEditable() does not pass them on, so a change here has to be made in InputEntryFrame
// too.
InputDecoration InputFieldWidget::editableInputDecoration() const
{
    InputDecoration decoration;
    decoration.isDense = false;
    decoration.contentPadding = {15, 0, 15, 0};
    decoration.showCounter = false;
    decoration.hasBorder = true;
    decoration.borderColor = KyvColors::color(darkModeOn() ? KyvColors::white : KyvColors::panelGrey);
    decoration.focusedBorderColor = baseColor();
    decoration.borderRadius = 4;
    return decoration;
}

TextStyle InputFieldWidget::labelStyle() const
{
    return darkModeOn() ? Styles::tinyWhite() : Styles::tinyGray();
}

TextStyle InputFieldWidget::textStyle() const
{
    return darkModeOn() ? Styles::bodyMediumWhite() : Styles::bodyMediumDark();
}

void InputFieldWidget::setDefectiveMessageText(const QString &text)
{
    if (text == _defectiveMessageText)
        return;
    _defectiveMessageText = text;
    for (const QPointer<QLabel> &label : std::as_const(_defectiveMessageLabels)) {
        if (label)
            label->setText(text);
    }
    _updateDefectiveMessages();
    emit defectiveMessageTextChanged(text);
}

// setFocus() disregards the focus policy, so a NoFocus widget has to be turned down here.
bool InputFieldWidget::requestFocus()
{
    if (!_focusNode || !_focusNode->isEnabled() || _focusNode->focusPolicy() == Qt::NoFocus)
        return false;
    _focusNode->setFocus(Qt::OtherFocusReason);
    return true;
}

QLabel *InputFieldWidget::_createDefectiveMessage()
{
    auto *label = new QLabel(_defectiveMessageText);
    label->setObjectName(u"defectiveMessage"_s);
    // Plain text, since QLabel would otherwise detect markup in the message and render it.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setContentsMargins(0, 0, 0, 5);
    Styles::tinyGray().withColor(KyvColors::color(KyvColors::errorRed)).applyTo(label);
    label->setVisible(_defectiveMessageShown());
    // Registered so that later messages reach this label too; a widget may create several.
    _defectiveMessageLabels.append(label);
    return label;
}

QLabel *InputFieldWidget::_createReadOnlyLabel(const QString &label) const
{
    auto *readOnlyLabel = new QLabel(label);
    readOnlyLabel->setObjectName(u"label"_s);
    readOnlyLabel->setTextFormat(Qt::PlainText);
    readOnlyLabel->setWordWrap(true);
    labelStyle().applyTo(readOnlyLabel);
    readOnlyLabel->setVisible(!label.isEmpty());
    return readOnlyLabel;
}

void InputFieldWidget::_outlineEditable(InputEntryFrame *frame, const QString &label) const
{
    const InputDecoration decoration = editableInputDecoration();
    frame->setOutlined(true);
    frame->setLabel(label, labelStyle());
    // editableInputDecoration() sets both colours in either mode, so they are dereferenced without
    // a check.
    frame->setBorderColors(*decoration.borderColor, *decoration.focusedBorderColor);
}

void InputFieldWidget::_updateDefectiveMessages()
{
    for (const QPointer<QLabel> &label : std::as_const(_defectiveMessageLabels)) {
        if (label)
            label->setVisible(_defectiveMessageShown());
    }
    _describeEntry(_focusNode, _defectiveMessageShown() ? _defectiveMessageText : QString());
}

void InputFieldWidget::_setFocusNode(QWidget *node)
{
    _focusNode = node;
    if (node && !node->property(accessibleHintProperty).isValid())
        node->setProperty(accessibleHintProperty, node->accessibleDescription());
}

void InputFieldWidget::_describeEntry(QWidget *entry, const QString &message)
{
    if (!entry)
        return;
    const QString hint = entry->property(accessibleHintProperty).toString();
    QStringList parts;
    if (!message.isEmpty())
        parts << message;
    if (!hint.isEmpty())
        parts << hint;
    entry->setAccessibleDescription(parts.join(u' '));
}

void InputFieldWidget::showTooltip()
{
    const std::optional<QString> tooltip = tooltipText();
    if (!tooltip)
        return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The service's colour on the tooltip's own white box.
    startDetached(_showTooltip(navigator, *tooltip, _customizationColor()), logger(),
                  u"Showing the tooltip"_s);
}

GuardedTask<void> InputFieldWidget::_showTooltip(Navigator *navigator, QString text, QColor color)
{
    auto *dialog = new TooltipWidget(text, color);
    const std::optional<DialogOptions> options = dialog->dialogOptions();
    QCoro::Task<std::optional<QVariant>> showing = navigator->showDialog(dialog, options);
    co_await std::move(showing);
    // Typing goes on in the field, not on the info icon that opened the tooltip.
    requestFocus();
}

KyvIconButton *InputFieldWidget::_createTooltipIcon(const QString &fieldLabel)
{
    auto *icon = new KyvIconButton(u"assets/icons/info.svg"_s, UiTexts::moreInformation,
                                   KyvColors::color(darkModeOn() ? KyvColors::white : KyvColors::panelGrey),
                                   [this] { showTooltip(); });
    icon->setObjectName(u"tooltipIcon"_s);
    icon->setAccessibleDescription(fieldLabel);
    icon->setAreaSize(iconAreaSize);
    return icon;
}

KyvIconButton *InputFieldWidget::_createObscuritySwitcher(const QString &fieldLabel)
{
    auto *icon =
        new KyvIconButton(_obscured ? u"assets/icons/visibility.svg"_s : u"assets/icons/visibility_off.svg"_s,
                          _obscured ? UiTexts::showPassword() : UiTexts::hidePassword(),
                          KyvColors::color(darkModeOn() ? KyvColors::white : KyvColors::panelGrey),
                          [this] { switchObscurity(); });
    icon->setObjectName(u"obscuritySwitcher"_s);
    icon->setAccessibleDescription(fieldLabel);
    icon->setAreaSize(iconAreaSize);
    _obscuritySwitchers.append(icon);
    return icon;
}

// The order matters: the flag flips first because everything after it reads it, the hook then lets
// a subclass change its entries, and listeners of the signal find both done. The focus goes back
// last, so that typing can continue.
void InputFieldWidget::switchObscurity()
{
    _obscured = !_obscured;
    for (const QPointer<KyvIconButton> &icon : std::as_const(_obscuritySwitchers)) {
        if (!icon)
            continue;
        icon->setIconAsset(_obscured ? u"assets/icons/visibility.svg"_s
                                     : u"assets/icons/visibility_off.svg"_s);
        const QString name = _obscured ? UiTexts::showPassword() : UiTexts::hidePassword();
        icon->setAccessibleName(name);
        icon->setToolTip(name);
    }
    _onObscurityChanged();
    emit obscurityChanged(_obscured);
    if (_focusNode && _focusNode->focusPolicy() != Qt::NoFocus)
        _focusNode->setFocus(Qt::OtherFocusReason);
}

void InputFieldWidget::_styleEntry(QWidget *entry) const
{
    textStyle().applyTo(entry);
    // Read after the text style is applied, so that whatever the style set in the palette is kept;
    // only the four roles below are replaced.
    QPalette palette = entry->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::Highlight, baseColor());
        palette.setColor(group, QPalette::HighlightedText,
                         KyvColors::color(darkModeOn() ? KyvColors::darkBlueGrey : KyvColors::white));
    }
    entry->setPalette(palette);
    entry->setAutoFillBackground(false);
}

// May be called repeatedly on the same entry, as each switch of the obscurity needs the echo mode
// and the keyboard hints changed together.
void InputFieldWidget::_setObscured(QLineEdit *entry, bool obscured)
{
    // The style's own password character differs between styles; the field shows "*".
    if (!qobject_cast<PasswordCharacterStyle *>(entry->style())) {
        auto *style = new PasswordCharacterStyle;
        // QWidget::setStyle() does not take ownership; as a child of the entry the style is
        // deleted with it.
        style->setParent(entry);
        entry->setStyle(style);
    }
    entry->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    // Read after setEchoMode(), which adjusts some hints itself. Only the three hints below are
    // switched; others set on the entry, such as one for digits, stay.
    Qt::InputMethodHints hints = entry->inputMethodHints();
    const Qt::InputMethodHints secret =
        Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    entry->setInputMethodHints(obscured ? (hints | secret) : (hints & ~secret));
}

void InputFieldWidget::_setTextWithTypingLimit(QLineEdit *entry, const QString &text, int limit)
{
    // The entry's own limit also cuts a text that is set, and what it would show would no longer be the
    // value that is sent. So it never stays below the text's length: an edit cannot make the text longer
    // than the limit, or than it already is.
    const auto followText = [entry, limit] {
        const int allowed = limit > 0 ? std::max(limit, static_cast<int>(entry->text().size()))
                                      : std::numeric_limits<int>::max();
        if (entry->maxLength() == allowed)
            return;
        // A new limit sets the text anew, which moves the cursor to the end.
        const int cursor = entry->cursorPosition();
        entry->setMaxLength(allowed);
        entry->setCursorPosition(cursor);
    };
    entry->setMaxLength(std::numeric_limits<int>::max());
    entry->setText(text);
    followText();
    connect(entry, &QLineEdit::textChanged, entry, followText);
}

// A widget not yet placed in a window is its own window(), and its width says nothing about the
// screen, so the default width stands in until then.
int InputFieldWidget::screenWidth() const
{
    const QWidget *top = window();
    if (top && top != this && top->width() > 0)
        return top->width();
    return MainWindow::defaultWidth;
}

// The window is known for certain only on showing, and may differ from last time if the widget was
// moved. The filter then passes from the old window to the new one, and the hook runs because
// sizes may so far rest on the default width. A widget that is itself the window watches nothing.
void InputFieldWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWidget *top = window();
    if (top == _watchedWindow.data())
        return;
    if (_watchedWindow)
        _watchedWindow->removeEventFilter(this);
    _watchedWindow = top != this ? top : nullptr;
    if (_watchedWindow)
        _watchedWindow->installEventFilter(this);
    _onScreenWidthChanged();
}

// A change of height alone runs the hook too, so an override has to cope with being called for an
// unchanged width. The event is passed on.
bool InputFieldWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _watchedWindow.data() && event->type() == QEvent::Resize)
        _onScreenWidthChanged();
    return QWidget::eventFilter(watched, event);
}

// Stops at the first widget that is not confirmable, leaving its mark and those after it alone:
// with A valid, B not and C valid, only A is cleared. An empty list is confirmable.
bool InputFieldWidget::checkConfirmable(const QList<InputFieldWidget *> &widgets)
{
    for (InputFieldWidget *widget : widgets) {
        if (!widget->isConfirmable())
            return false;
        widget->setDefectiveMessageText(QString());
    }
    return true;
}

InputFieldWidget *InputFieldWidget::firstNotConfirmable(const QList<InputFieldWidget *> &widgets)
{
    const auto found = std::find_if(widgets.begin(), widgets.end(),
                                    [](const InputFieldWidget *widget) { return !widget->isConfirmable(); });
    return found == widgets.end() ? nullptr : *found;
}

// Unlike checkConfirmable() it goes through the whole list, so all defects show at once, and it
// clears no marks. With A valid and B and C not, B and C are marked and B is returned.
InputFieldWidget *InputFieldWidget::showDefective(const QList<InputFieldWidget *> &widgets)
{
    InputFieldWidget *first = nullptr;
    for (InputFieldWidget *widget : widgets) {
        if (widget->isConfirmable())
            continue;
        widget->setDefectiveMessageText(AppLocalizations::of().invalid_input());
        if (!first)
            first = widget;
    }
    // Focus moves only after all marks are set. The widget is returned even if it could not take
    // the focus, so the caller can still use it.
    if (first)
        first->requestFocus();
    return first;
}
