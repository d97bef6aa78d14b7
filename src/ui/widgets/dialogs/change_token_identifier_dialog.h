#pragma once

#include "ui/widgets/dialogs/modal_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class KyvButton;
class QLabel;
class QLineEdit;

// Asks for a key's new name: the title, one line of text that starts with the current name selected and
// focused, and Cancel and Confirm side by side. Confirm closes the dialog with {"tokenName": the text as
// entered} and acts only while the text holds more than blanks; it is drawn faded while it cannot act.
// Cancel and the back action close it without result.
class ChangeTokenIdentifierDialog : public ModalDialog
{
    Q_OBJECT

public:
    ChangeTokenIdentifierDialog(const QString &tokenName, bool darkModeOn, QWidget *parent = nullptr);

    // Shows the dialog over the window of `context`; the entered name, or nothing when cancelled.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context, const QString &tokenName,
                                                   bool darkModeOn);

    QLineEdit *nameField() const { return _field; }
    KyvButton *cancelButton() const { return _cancel; }
    KyvButton *confirmButton() const { return _confirm; }
    bool isConfirmable() const { return _confirmable; }

    void onAccept() override;
    QWidget *initialFocusWidget() override;

private:
    void _updateConfirmable();
    void _confirmIfConfirmable();

    QLabel *_title;
    QLineEdit *_field;
    KyvButton *_cancel;
    KyvButton *_confirm;
    bool _confirmable = false;
};
