#pragma once

#include "base/guarded_task.h"
#include "model/client_customization.h"
#include "model/sdk/inputfields/input_field.h"
#include "ui/styles/input_decoration.h"
#include "ui/styles/text_style.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class InputEntryFrame;
class KyvIconButton;
class Navigator;
class QLabel;
class QLineEdit;

// The widget of one data field. Each kind has its own widget (made by fromInputField); all share the
// service's colours, the defective message above the field, the info icon that opens the field's
// tooltip, and the show/hide switch of the password kinds.
//
// The user's input goes straight into the field (inputField()); every change emits changed(), after
// which the host asks isConfirmable() of each widget to decide its confirm button. To mark a defect the
// host sets the defective message (AppLocalizations::invalid_input) and calls requestFocus(); the empty
// text clears the mark.
class InputFieldWidget : public QWidget
{
    Q_OBJECT

public:
    // The accent colour when the customization gives none.
    static constexpr QRgb defaultBaseColor = 0xFF0277A6;
    // The size of the tap area of the info icon and of the show/hide switch.
    static constexpr QSize iconAreaSize{40, 50};

    // The widget for `field`'s kind. `onChanged`, when given, runs on every change(). Password fields
    // become a NewPasswordWidget (with or without strength bar) when `buildNewPasswordWidget`, else a
    // PasswordWidget; a field of no known kind becomes an InvalidInputFieldWidget.
    static InputFieldWidget *fromInputField(const std::shared_ptr<InputField> &field,
                                            const ClientCustomization &clientCustomization,
                                            std::function<void()> onChanged = {},
                                            bool buildNewPasswordWidget = false, bool showStrengthBar = true,
                                            QWidget *parent = nullptr);

    ~InputFieldWidget() override;

    virtual std::shared_ptr<InputField> inputField() const = 0;

    const ClientCustomization &clientCustomization() const { return _clientCustomization; }
    // The customized dark mode: the process-wide flag is on and the service has its dark colours.
    bool darkModeOn() const { return _clientCustomization.useDarkColors(); }
    // The service's accent colour for the current mode, or the default blue; in dark mode made readable
    // on the dark page (KyvColors::serviceColor).
    QColor baseColor() const;
    // The outlined decoration of an editable entry: 15 at the sides, no counter, border in the accent
    // colour while focused and else white (dark) or panel grey (light).
    InputDecoration editableInputDecoration() const;
    // The style of labels: tinyWhite (dark) or tinyGray (light).
    TextStyle labelStyle() const;
    // The style of entered and shown text: bodyMediumWhite (dark) or bodyMediumDark (light).
    TextStyle textStyle() const;

    const QString &defectiveMessageText() const { return _defectiveMessageText; }
    void setDefectiveMessageText(const QString &text);

    // The widget that takes the keyboard focus for this field (the first entry); nullptr when there is
    // none.
    QWidget *focusNode() const { return _focusNode; }
    // Moves the keyboard focus to focusNode(); false when there is none or it cannot take the focus.
    bool requestFocus();

    // Whether the user may confirm with the field as it is (the rules of the field's kind).
    virtual bool isConfirmable() const { return true; }
    // The hosts' rule for their confirm button: true when every widget is confirmable. Going through
    // them in order, each confirmable widget before the first one that is not has its mark cleared.
    static bool checkConfirmable(const QList<InputFieldWidget *> &widgets);
    // The first of `widgets` that is not confirmable; nullptr when all are.
    static InputFieldWidget *firstNotConfirmable(const QList<InputFieldWidget *> &widgets);
    // Marks every widget that is not confirmable with the defective message (AppLocalizations
    // invalid_input) and moves the focus to the first of them, which it returns (nullptr: none).
    static InputFieldWidget *showDefective(const QList<InputFieldWidget *> &widgets);
    // Whether the host may move the keyboard focus here: an editable entry.
    virtual bool isFocusable() const { return false; }
    // Opens the field's tooltip in a dialog that a tap beside it closes; nothing when there is none. Once
    // it is closed the focus is back on focusNode().
    virtual void showTooltip();
    // The tooltip shown by the info icon; absent for kinds without one.
    virtual std::optional<QString> tooltipText() const { return std::nullopt; }

    static bool matchesValidationPattern(const std::optional<QString> &value,
                                         const std::optional<QString> &pattern)
    {
        return InputField::matchesValidationPattern(value, pattern);
    }

    // Whether the password kinds hide their characters (starts true).
    bool isObscured() const { return _obscured; }
    // Flips isObscured(), swaps the switch's icon and gives the focus back to focusNode().
    void switchObscurity();

    // The width of the window the widget is shown in (the screen of a phone); sizes given as fractions
    // of the screen are taken of it.
    int screenWidth() const;

signals:
    // The field's value may have changed.
    void changed();
    void defectiveMessageTextChanged(const QString &text);
    void obscurityChanged(bool obscured);

protected:
    InputFieldWidget(const ClientCustomization &clientCustomization, QWidget *parent);

    // A label that shows the defective message in red with 5 pixels below it, and takes no space while
    // the message is empty. The widget keeps it up to date.
    QLabel *_createDefectiveMessage();
    // The label of a read-only entry, shown above it in the label style (hidden while empty).
    QLabel *_createReadOnlyLabel(const QString &label) const;
    // Gives an editable entry's frame its outline in the customization's colours and `label` on it.
    void _outlineEditable(InputEntryFrame *frame, const QString &label) const;
    // Shows or hides the defective labels; the default shows each while the message is not empty and
    // makes the message part of focusNode()'s accessible description while it shows.
    virtual void _updateDefectiveMessages();
    const QList<QPointer<QLabel>> &_defectiveLabels() const { return _defectiveMessageLabels; }
    bool _defectiveMessageShown() const { return !_defectiveMessageText.isEmpty(); }

    // The info icon ("assets/icons/info.svg"); a tap, Enter or Space opens the tooltip, after which the
    // focus is back in the field. Screen readers hear `fieldLabel` as its description.
    KyvIconButton *_createTooltipIcon(const QString &fieldLabel);
    // The show/hide switch; a tap, Enter or Space calls switchObscurity(). Described like the info icon.
    KyvIconButton *_createObscuritySwitcher(const QString &fieldLabel);
    // Called after the obscurity changed, before the focus returns to focusNode().
    virtual void _onObscurityChanged() {}

    // Gives an entry (QLineEdit or QPlainTextEdit) the text style, a transparent background and the
    // accent colour for selections.
    void _styleEntry(QWidget *entry) const;
    // Shows the characters of a password entry as "*" while `obscured`, and in the clear otherwise.
    static void _setObscured(QLineEdit *entry, bool obscured);
    // Fills `entry` with `text`, whole, and lets no more than `limit` characters be typed (0: no limit).
    // A text already longer stays as it is: nothing can be added to it, deleting shortens it, and the
    // limit holds again once it is reached.
    static void _setTextWithTypingLimit(QLineEdit *entry, const QString &text, int limit);

    // Makes `node` the widget that takes the focus for this field; its accessible description as it is now
    // stays the hint that follows a defective message in it.
    void _setFocusNode(QWidget *node);
    // Tells screen readers about `entry`: its description becomes `message` (the defective message shown
    // with it, or the empty text) followed by its hint.
    static void _describeEntry(QWidget *entry, const QString &message);
    // Called when the window's width changed.
    virtual void _onScreenWidthChanged() {}

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The service's accent colour for the current mode as the customization gives it, or the default blue.
    QColor _customizationColor() const;
    // Shown over `navigator`; the focus goes back into the field once the tooltip closes.
    GuardedTask<void> _showTooltip(Navigator *navigator, QString text, QColor color);

    ClientCustomization _clientCustomization;
    QString _defectiveMessageText;
    QList<QPointer<QLabel>> _defectiveMessageLabels;
    QList<QPointer<KyvIconButton>> _obscuritySwitchers;
    QPointer<QWidget> _focusNode;
    QPointer<QWidget> _watchedWindow;
    bool _obscured = true;
};
