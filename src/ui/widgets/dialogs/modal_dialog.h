#pragma once

#include "ui/dialog_options.h"
#include "ui/route.h"

#include <QColor>

class KyvButton;
class QHBoxLayout;

// A dialog box drawn by the navigator over the main window: a rounded box in the dialog's background
// colour, light or dark, sized by its options.
class ModalDialog : public Route
{
    Q_OBJECT

public:
    explicit ModalDialog(bool dark, QWidget *parent = nullptr);

    bool isDark() const { return _dark; }
    const DialogOptions &dialogOptions() const { return _options; }
    void setDialogOptions(const DialogOptions &options) { _options = options; }
    const QColor &backgroundColor() const { return _background; }
    void setBackgroundColor(const QColor &color);

    static constexpr qreal cornerRadius = 4;

    // The row of a dialog that asks: Cancel (outlined, on the dialog's own background) and Confirm,
    // side by side at equal width, 15 apart.
    static QHBoxLayout *cancelConfirmRow(KyvButton *cancel, KyvButton *confirm);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _dark;
    DialogOptions _options;
    QColor _background;
};
