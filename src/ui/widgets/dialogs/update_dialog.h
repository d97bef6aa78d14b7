#pragma once

#include "model/client_customization.h"
#include "ui/widgets/dialogs/choice_dialog.h"

#include <qcoro/qcorotask.h>

// Told when a newer client version is configured: "Update available", the advice to update and the
// buttons Cancel (outlined in the service's base colour) and Update (filled with it). Closes with true on
// Update (and Enter), false on Cancel and the back action (Escape). Its colours follow the request's
// dark-mode rule.
class UpdateDialog : public ChoiceDialog
{
    Q_OBJECT

public:
    explicit UpdateDialog(const ClientCustomization &clientCustomization, QWidget *parent = nullptr);

    // Shows the dialog over the window of `context` and gives true when the user wants to update now;
    // false also when the dialog ends without an answer.
    static QCoro::Task<bool> show(QWidget *context, ClientCustomization clientCustomization);
    using ChoiceDialog::show;

    KyvButton *cancelButton() const { return declineButton(); }
    KyvButton *updateButton() const { return acceptButton(); }
};
