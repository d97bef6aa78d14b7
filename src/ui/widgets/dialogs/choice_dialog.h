#pragma once

#include "ui/widgets/dialogs/modal_dialog.h"
#include "utils/localized_text.h"

#include <QVariant>

#include <optional>

class KyvButton;
class QLabel;

// A message dialog that asks for a decision: a centred title, the message below it and a row of two
// buttons of equal width with 15 between them, an outlined one on the left that declines and a filled
// one on the right that accepts. The filled button is the default: it has the focus first and Enter
// presses it. Declining, like the back action (Escape), closes the dialog with `resultValue(false)`;
// accepting with `resultValue(true)`.
//
// Colours: the box is dark blue-grey when dark and white when light; the outlined button is drawn in
// `buttonColor` and the filled one filled with it, else in white when dark and accent blue when light.
class ChoiceDialog : public ModalDialog
{
    Q_OBJECT

public:
    ChoiceDialog(const LocalizedText &title, const LocalizedText &message, const LocalizedText &declineText,
                 const LocalizedText &acceptText, bool dark, std::optional<QColor> buttonColor = std::nullopt,
                 QWidget *parent = nullptr);

    QLabel *titleLabel() const { return _title; }
    QLabel *messageLabel() const { return _message; }
    KyvButton *declineButton() const { return _decline; }
    KyvButton *acceptButton() const { return _accept; }

    // Closes the dialog with the value of the decision.
    void decide(bool accepted);

    void onBack() override;
    void onAccept() override;
    QWidget *initialFocusWidget() override;

protected:
    // The value the dialog closes with; by default the decision itself.
    virtual QVariant resultValue(bool accepted) const;

private:
    QLabel *_title;
    QLabel *_message;
    KyvButton *_decline;
    KyvButton *_accept;
};
