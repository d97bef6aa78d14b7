#pragma once

#include "platform/kyv_client.h"
#include "ui/widgets/dialogs/choice_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

// Told when the service's server cannot be reached: "Error", "No connection possible. ..." and the
// buttons Cancel and Retry. Closes with the map {"retry": bool}: true on Retry (and Enter), false on
// Cancel, the back action (Escape) and a tap beside the dialog.
class NoConnectionDialog : public ChoiceDialog
{
    Q_OBJECT

public:
    explicit NoConnectionDialog(bool dark = darkModeOn(), QWidget *parent = nullptr);

    // Shows the dialog over the window of `context` and gives true when the user asks to try again.
    static QCoro::Task<bool> show(QWidget *context);
    using ChoiceDialog::show;

    // The "retry" value of what the dialog closed with; false when it closed without one.
    static bool retryOf(const std::optional<QVariant> &result);

    KyvButton *cancelButton() const { return declineButton(); }
    KyvButton *retryButton() const { return acceptButton(); }

protected:
    QVariant resultValue(bool accepted) const override;
};
