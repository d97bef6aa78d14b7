#pragma once

#include "ui/widgets/dialogs/modal_dialog.h"
#include "utils/localized_text.h"

#include <qcoro/qcorotask.h>

#include <optional>

class KyvButton;
class QLabel;
class QVBoxLayout;

// The standard message dialog: a centred title, the message below it and one full-width OK button,
// which (like Enter and the back action) closes the dialog without result. Its texts follow the language.
class KyvDialog : public ModalDialog
{
    Q_OBJECT

public:
    KyvDialog(const LocalizedText &title, const LocalizedText &message, bool darkMode,
              std::optional<QColor> buttonColor = std::nullopt, QWidget *parent = nullptr);

    // Shows the dialog over the window of `context` and resumes when the user has closed it.
    static QCoro::Task<void> showAndWait(QWidget *context, const LocalizedText &title,
                                         const LocalizedText &message, bool darkMode,
                                         std::optional<QColor> buttonColor = std::nullopt);
    // Shows `dialog` (taken over) with its own options over the window of `context` and resumes when it is
    // closed; without such a window the dialog is deleted at once.
    static QCoro::Task<void> showOver(QWidget *context, KyvDialog *dialog);

    QLabel *titleLabel() const { return _title; }
    QLabel *messageLabel() const { return _message; }
    KyvButton *okButton() const { return _ok; }

    void onAccept() override;
    QWidget *initialFocusWidget() override;

protected:
    // Adds `widget` below the message (and below what was added before), followed by `spaceAfter`.
    void addContent(QWidget *widget, int spaceAfter = 20);

private:
    QLabel *_title;
    QLabel *_message;
    KyvButton *_ok;
    QVBoxLayout *_contentLayout;
};
