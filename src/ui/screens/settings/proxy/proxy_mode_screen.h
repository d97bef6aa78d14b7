#pragma once

#include "utils/settings/proxy_mode.h"

#include <QPointer>
#include <QWidget>

class ManualProxyWidget;
class QVBoxLayout;

// What the platforms' proxy screens share: the mode they show, kept in `_proxyMode`, and below their
// own controls the manual proxy form, there only while the mode is MANUAL. A new mode is stored at
// once; the form is dropped when the mode leaves MANUAL and made anew (loading the stored values again)
// when it returns.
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
    // The mode shown changed (and was stored).
    void proxyModeChanged(ProxyMode mode);

protected:
    ProxyModeScreen(ProxyMode proxyMode, bool dark, QWidget *parent);

    // The column that the screen's own controls go into, above the form.
    QVBoxLayout *controls() const { return _controls; }
    // Shows `mode`, stores it and shows or drops the form; nothing happens when it is the mode shown.
    void _setProxyMode(ProxyMode mode);
    bool isDark() const { return _dark; }

private:
    void _updateManualProxyWidget();

    bool _dark;
    ProxyMode _proxyMode;
    QVBoxLayout *_controls;
    QVBoxLayout *_formSlot;
    QPointer<ManualProxyWidget> _manualProxyWidget;
};
