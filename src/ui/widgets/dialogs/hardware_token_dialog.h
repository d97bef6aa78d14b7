#pragma once

#include "model/client_customization.h"
#include "ui/widgets/dialogs/kyv_dialog.h"

#include <qcoro/qcorotask.h>

// Told on desktops when no access key can answer: "No access key for this service" (or "No access key"),
// the advice to insert the USB hardware token, and one full-width Continue button, which (like Enter and
// the back action) closes the dialog without result.
class HardwareTokenDialog : public KyvDialog
{
    Q_OBJECT

public:
    // Coloured by the request's dark-mode rule; the button is filled with the service's base colour.
    HardwareTokenDialog(const ClientCustomization &clientCustomization, bool forService,
                        QWidget *parent = nullptr);
    // Outside a request: coloured by the process-wide dark-mode flag, the button in the palette's colour.
    explicit HardwareTokenDialog(bool forService, QWidget *parent = nullptr);

    // Shows the dialog over the window of `context` and resumes when the user has closed it.
    static QCoro::Task<void> show(QWidget *context, ClientCustomization clientCustomization, bool forService);
    static QCoro::Task<void> show(QWidget *context, bool forService);
    using KyvDialog::show;

    KyvButton *continueButton() const { return okButton(); }

private:
    HardwareTokenDialog(bool forService, bool darkMode, std::optional<QColor> buttonColor, QWidget *parent);
    static QCoro::Task<void> _show(QWidget *context, HardwareTokenDialog *dialog);
};
