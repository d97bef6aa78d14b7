#pragma once

#include "model/service_user_map.h"
#include "ui/widgets/dialogs/modal_dialog.h"

#include <qcoro/qcorotask.h>

class KyvButton;
class QLabel;

// Asks whether to delete a key: the question, "Used at:" (also when the key is used nowhere) with one
// line per service the key is used at (each at most 0.8 of the dialog's width, wrapped when longer), and
// Cancel and Confirm side by side. Confirm closes the dialog with
// true; Cancel and the back action with false.
class DeleteTokenConfirmationDialog : public ModalDialog
{
    Q_OBJECT

public:
    explicit DeleteTokenConfirmationDialog(const ServiceUserMap &serviceUserMap, bool dark,
                                           QWidget *parent = nullptr);

    // Shows the dialog over the window of `context`; true only when the user confirmed.
    static QCoro::Task<bool> ask(QWidget *context, const ServiceUserMap &serviceUserMap, bool dark);

    // The lines below "Used at:".
    QStringList usedAtLines() const;
    const QList<QLabel *> &usedAtLabels() const { return _lines; }
    KyvButton *cancelButton() const { return _cancel; }
    KyvButton *confirmButton() const { return _confirm; }

    void onBack() override;
    void onAccept() override;
    QWidget *initialFocusWidget() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QLabel *> _lines;
    KyvButton *_cancel;
    KyvButton *_confirm;
};
