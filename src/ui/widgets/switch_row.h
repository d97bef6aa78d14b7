#pragma once

#include "utils/localized_text.h"

#include <QWidget>

class KyvSwitch;
class QLabel;

// A row of a settings page: a text in the body style (wrapped when long) and a switch at the row's end,
// named for screen readers by the text, which follows the language. A click on the text flips the switch
// too.
class SwitchRow : public QWidget
{
    Q_OBJECT

public:
    SwitchRow(const LocalizedText &text, bool dark, QWidget *parent = nullptr);

    KyvSwitch *switchButton() const { return _switch; }
    QLabel *label() const { return _label; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *_label;
    KyvSwitch *_switch;
};
