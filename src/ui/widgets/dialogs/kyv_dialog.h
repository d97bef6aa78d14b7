#pragma once

#include "ui/widgets/dialogs/modal_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class KyvButton;
class QLabel;

// The standard message dialog: a centred title, the message below it and one full-width OK button,
// which (like Enter and the back action) closes the dialog without result.
class KyvDialog : public ModalDialog
{
    Q_OBJECT

public:
    KyvDialog(const QString &title, const QString &message, bool darkMode,
              std::optional<QColor> buttonColor = std::nullopt, QWidget *parent = nullptr);

    // Shows the dialog over the window of `context` and resumes when the user has closed it.
    static QCoro::Task<void> showAndWait(QWidget *context, const QString &title, const QString &message,
                                         bool darkMode, std::optional<QColor> buttonColor = std::nullopt);

    QLabel *titleLabel() const { return _title; }
    QLabel *messageLabel() const { return _message; }
    KyvButton *okButton() const { return _ok; }

    void onAccept() override;
    QWidget *initialFocusWidget() override;

private:
    QLabel *_title;
    QLabel *_message;
    KyvButton *_ok;
};
