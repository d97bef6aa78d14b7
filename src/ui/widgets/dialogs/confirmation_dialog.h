#pragma once

#include "platform/kyv_client.h"
#include "ui/widgets/dialogs/modal_dialog.h"
#include "utils/localized_text.h"

#include <qcoro/qcorotask.h>

class KyvButton;
class QLabel;

// A yes/no question. Closes with true on Confirm (or Enter) and with false on Cancel or the back action
// (Escape). Its texts follow the language.
class ConfirmationDialog : public ModalDialog
{
    Q_OBJECT

public:
    explicit ConfirmationDialog(const LocalizedText &question, bool dark = darkModeOn(),
                                QWidget *parent = nullptr);

    // Shows the question over the window of `context` and gives the answer; false when the dialog
    // ends without one.
    static QCoro::Task<bool> ask(QWidget *context, const LocalizedText &question, bool dark = darkModeOn());

    KyvButton *cancelButton() const { return _cancel; }
    KyvButton *confirmButton() const { return _confirm; }

    void onBack() override;
    void onAccept() override;
    QWidget *initialFocusWidget() override;

private:
    QLabel *_question;
    KyvButton *_cancel;
    KyvButton *_confirm;
};
