#include "ui/widgets/transaction/input_fields/text_family_widget.h"

#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/transaction/input_fields/input_entry_frame.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Right padding of an editable entry: room for its icons at the right end.
constexpr int paddingWithoutIcons = 15;
constexpr int paddingForOneIcon = 48;
constexpr int paddingForTwoIcons = 95;

} // namespace

TextFamilyWidget::TextFamilyWidget(std::shared_ptr<TextInputField> field, Kind kind,
                                   const ClientCustomization &clientCustomization, QWidget *parent)
    : InputFieldWidget(clientCustomization, parent), _field(std::move(field)), _kind(kind)
{
    const bool readOnly = _field->isReadOnly();
    const QString label = _field->label.value_or(QString());
    const QString initial = _field->value.value_or(QString());
    const bool hasTooltip = _field->tooltip && !_field->tooltip->isEmpty();
    const bool password = kind == Kind::Password;

    if (kind == Kind::TextArea) {
        auto *edit = new QPlainTextEdit;
        edit->setFrameShape(QFrame::NoFrame);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setTabChangesFocus(true);
        edit->document()->setDocumentMargin(0);
        edit->viewport()->setAutoFillBackground(false);
        _styleEntry(edit);
        const QFontMetrics metrics(edit->font());
        edit->setFixedHeight(metrics.lineSpacing() * textAreaLines + 4);
        edit->setPlainText(initial);
        _lastPlainText = initial;
        edit->setReadOnly(readOnly);
        connect(edit, &QPlainTextEdit::textChanged, this, [this] {
            _limitPlainText();
            _writeValue(plainTextEdit()->toPlainText());
            if (!_limiting)
                emit changed();
        });
        // Enter adds a line break here; Ctrl+Enter goes on to the screen, which confirms.
        edit->installEventFilter(this);
        _editor = edit;
    } else {
        auto *edit = new QLineEdit;
        edit->setFrame(false);
        _styleEntry(edit);
        if (kind == Kind::Numeric)
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        if (password)
            _setObscured(edit, isObscured());
        _setTextWithTypingLimit(edit, initial, lengthLimit());
        edit->setCursorPosition(0);
        edit->setReadOnly(readOnly);
        // Every change after the field's own value counts as the user's, whatever brought it: typing,
        // pasting, an input method, or an assistive technology that sets the text through the
        // accessibility interface (on-screen keyboards, voice input), which changes the text without an
        // edit. The value is written first, so that whoever listens to changed() reads the new one.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
            _writeValue(text);
            emit changed();
        });
        _editor = edit;
    }
    _editor->setObjectName(u"entry"_s);
    _editor->setAccessibleName(label.isEmpty() ? _field->name.value_or(QString()) : label);

    _frame = new InputEntryFrame(_editor);
    _frame->setObjectName(u"entryFrame"_s);
    if (hasTooltip) {
        _tooltipIcon = _createTooltipIcon(_editor->accessibleName());
        _frame->addTrailingWidget(_tooltipIcon);
    }
    if (password) {
        _obscuritySwitcher = _createObscuritySwitcher(_editor->accessibleName());
        _frame->addTrailingWidget(_obscuritySwitcher);
    }
    if (kind == Kind::TextArea)
        _frame->setTrailingAlignment(Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_createDefectiveMessage());

    if (readOnly) {
        // The label above a plain entry; nothing here takes the keyboard focus.
        _readOnlyLabel = _createReadOnlyLabel(label);
        layout->addWidget(_readOnlyLabel);
        _frame->setOutlined(false);
        const int icons = (hasTooltip ? 1 : 0) + (password ? 1 : 0);
        _frame->setContentPadding({0, 0, icons * iconAreaSize.width(), 0});
        _editor->setFocusPolicy(Qt::NoFocus);
        setFocusPolicy(Qt::NoFocus);
        if (password)
            _editor->installEventFilter(this);
    } else {
        _outlineEditable(_frame, label);
        int right = hasTooltip ? paddingForOneIcon : paddingWithoutIcons;
        if (password)
            right = hasTooltip ? paddingForTwoIcons : paddingForOneIcon;
        const int vertical = kind == Kind::TextArea ? 15 : 0;
        _frame->setContentPadding(
            {editableInputDecoration().contentPadding.left(), vertical, right, vertical});
        _editor->setFocusPolicy(Qt::StrongFocus);
        _setFocusNode(_editor);
    }
    layout->addWidget(_frame);
}

QString TextFamilyWidget::text() const
{
    if (auto *line = lineEdit())
        return line->text();
    if (auto *plain = plainTextEdit())
        return plain->toPlainText();
    return {};
}

QLineEdit *TextFamilyWidget::lineEdit() const
{
    return qobject_cast<QLineEdit *>(_editor);
}

QPlainTextEdit *TextFamilyWidget::plainTextEdit() const
{
    return qobject_cast<QPlainTextEdit *>(_editor);
}

int TextFamilyWidget::lengthLimit() const
{
    return _field->lengthLimit();
}

// An emptied entry stores the empty text; the value does not go back to being absent.
void TextFamilyWidget::_writeValue(const QString &text)
{
    _field->value = text;
}

void TextFamilyWidget::_limitPlainText()
{
    // As in a limited single-line entry: an edit cannot make the text longer than the limit, or than it
    // already was (a longer value stays whole). What an edit adds beyond that is dropped where it was
    // added, just before the cursor.
    QPlainTextEdit *edit = plainTextEdit();
    const int limit = lengthLimit();
    const QString current = edit->toPlainText();
    const qsizetype allowed = std::max<qsizetype>(limit, _lastPlainText.size());
    if (_limiting || limit <= 0 || current.size() <= allowed) {
        _lastPlainText = current;
        return;
    }
    _limiting = true;
    const int cursor = edit->textCursor().position();
    const int excess = static_cast<int>(current.size() - allowed);
    const int cut = qBound(0, cursor - excess, static_cast<int>(allowed));
    const QString limited = current.left(cut) + current.mid(cut + excess);
    edit->setPlainText(limited);
    QTextCursor restored = edit->textCursor();
    restored.setPosition(cut);
    edit->setTextCursor(restored);
    _lastPlainText = limited;
    _limiting = false;
}

void TextFamilyWidget::_onObscurityChanged()
{
    _applyObscurity();
}

void TextFamilyWidget::_applyObscurity()
{
    QLineEdit *edit = lineEdit();
    // The other kinds never hide their text, and a text area has no QLineEdit to change.
    if (!edit || _kind != Kind::Password)
        return;
    _setObscured(edit, isObscured());
    // A read-only hidden password allows no selection (see eventFilter).
    if (_field->isReadOnly() && isObscured())
        edit->deselect();
}

bool TextFamilyWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _editor && _kind == Kind::TextArea && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked out, so Ctrl with the keypad's Enter works too, while
        // Ctrl+Shift+Enter is left to the editor.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            // Left to the widgets around the entry: not taken by it, so it travels up to the screen.
            event->ignore();
            // Returning true keeps the editor from handling the key itself.
            return true;
        }
    }
    // Swallowing these events prevents selecting by mouse and opening the context menu while the
    // password is hidden. Once it is revealed, they reach the entry again; _applyObscurity()
    // clears any selection made then when the password is hidden once more.
    if (watched == _editor && _kind == Kind::Password && _field->isReadOnly() && isObscured()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu:
            return true;
        default:
            break;
        }
    }
    return InputFieldWidget::eventFilter(watched, event);
}
