#pragma once

#include "base/guarded_task.h"
#include "utils/settings/proxy_mode.h"

#include <QPointer>
#include <QWidget>

class ManualProxyWidget;
class QVBoxLayout;

// What the platforms' proxy screens share: the mode they show, kept in `_proxyMode`, and below their
// own controls the manual proxy form, there only while the mode is MANUAL. A new mode is stored at
// once; the form is dropped when the mode leaves MANUAL and made anew (loading the stored values again)
// when it returns. A mode the store could not keep is taken back, and a dialog says it was not saved.
class ProxyModeScreen : public QWidget
{
    Q_OBJECT

public:
    ProxyMode proxyMode() const { return _proxyMode; }
    // The manual proxy form; nullptr while the mode is not MANUAL.
    ManualProxyWidget *manualProxyWidget() const;
    // Where the keyboard starts: the control that chooses the mode.
    virtual QWidget *firstControl() const = 0;

signals:
    // The mode shown changed (and is being stored).
    void proxyModeChanged(ProxyMode mode);
    // The store could not keep `mode`: the mode before it is shown again and the dialog that said so has
    // been closed.
    void proxyModeNotStored(ProxyMode mode);

protected:
    ProxyModeScreen(ProxyMode proxyMode, bool dark, QWidget *parent);

    // The column that the screen's own controls go into, above the form.
    QVBoxLayout *controls() const { return _controls; }
    // Shows `mode`, stores it and shows or drops the form; nothing happens when it is the mode shown.
    void _setProxyMode(ProxyMode mode);
    bool isDark() const { return _dark; }
    // Shows `mode` in the screen's own controls, without storing it.
    virtual void _showProxyMode(ProxyMode mode) = 0;

private:
    void _updateManualProxyWidget();
    GuardedTask<void> _store(ProxyMode mode, ProxyMode previous);

    bool _dark;
    ProxyMode _proxyMode;
    QVBoxLayout *_controls;
    QVBoxLayout *_formSlot;
    QPointer<ManualProxyWidget> _manualProxyWidget;
};
