#pragma once

#include "ui/widgets/dialogs/modal_dialog.h"

class KyvButton;
class QLabel;

// The content of the dialog that an input field's info icon opens: a white box, 0.75 of the window
// wide, with the tooltip text and, right-aligned below it, a Confirm button in `color` that closes the
// dialog. A tap beside the box, the back action and Enter close it too.
class TooltipWidget : public ModalDialog
{
    Q_OBJECT

public:
    TooltipWidget(const QString &tooltip, const QColor &color, QWidget *parent = nullptr);

    QLabel *textLabel() const { return _text; }
    KyvButton *confirmButton() const { return _confirm; }

    void onAccept() override;
    QWidget *initialFocusWidget() override;

private:
    QLabel *_text;
    KyvButton *_confirm;
};
