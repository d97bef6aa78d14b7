#pragma once

#include "base/guarded_task.h"
#include "logic/request_ui.h"
#include "platform/kyv_client.h"
#include "ui/screen.h"
#include "utils/localized_text.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class KyvButton;
class QLabel;
class QWidget;
class ScrollViewWithIndicators;
class TitleBar;

// Warns that the device has no screen lock. A top bar without back button titled "Missing Screen Lock";
// an upper area of 70 % of the screen's height (scrollable) with the phone-with-lock picture in a circle
// beside the warning in red and, below them, an optional further note; at the bottom the buttons Skip
// (or Cancel) and Configure now.
//
// Closes with the map {"isDeviceSecure": bool, "cancel": bool}. Skip and Cancel close it with the host's
// current answer whether a screen lock is set up, and "cancel" true for Cancel only. Configure now opens
// the lock settings of the device and closes the screen as Skip does once they were opened; otherwise the
// screen stays. The back action (Escape) does nothing; Enter presses Configure now.
class DeviceLockWarningScreen : public Screen
{
    Q_OBJECT

public:
    DeviceLockWarningScreen(std::optional<LocalizedText> additionalNote, bool showCancelButton,
                            bool dark = darkModeOn(), QWidget *parent = nullptr);

    // Pushes the screen on the navigator of `context` and gives what it closed with. A screen that ends
    // without result (its window went away) counts as cancelled with the device not secure.
    static QCoro::Task<DeviceLockWarningResult>
    show(QWidget *context, std::optional<LocalizedText> additionalNote, bool showCancelButton);
    using Screen::show;

    static DeviceLockWarningResult resultOf(const std::optional<QVariant> &result);

    static constexpr double upperAreaFraction = 0.7;

    TitleBar *titleBar() const { return _titleBar; }
    ScrollViewWithIndicators *upperArea() const { return _upperArea; }
    QWidget *lockIcon() const { return _icon; }
    QLabel *noteLabel() const { return _note; }
    // nullptr without an additional note.
    QLabel *additionalNoteLabel() const { return _additionalNote; }
    // Skip, or Cancel when the screen shows a cancel button.
    KyvButton *leaveButton() const { return _leave; }
    KyvButton *configureButton() const { return _configure; }
    bool showsCancelButton() const { return _showCancelButton; }

    void onBack() override {}
    void onAccept() override;
    QWidget *initialFocusWidget() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _onLeave();
    void _onConfigure();
    GuardedTask<void> _closeWith(bool cancel);
    GuardedTask<void> _configureNow();
    void _layoutParts();

    bool _showCancelButton;
    // A step is running; further presses wait for it.
    bool _busy = false;
    TitleBar *_titleBar;
    ScrollViewWithIndicators *_upperArea;
    QWidget *_icon;
    QLabel *_note;
    QLabel *_additionalNote = nullptr;
    QWidget *_buttonRow = nullptr;
    KyvButton *_leave;
    KyvButton *_configure;
};
