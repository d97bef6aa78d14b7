#pragma once

#include "base/guarded_task.h"
#include "ui/screen.h"
#include "utils/localized_text.h"

#include <QStringList>

class KyvSwitch;
class PageFrame;
class SwitchRow;

// A settings page with explaining paragraphs and one switch that is stored at once. The setting is read
// when the page opens; until then the switch shows off and ignores the user. A change is stored at once
// and shown once the store has finished; the page keeps that value without reading the store again. When
// the store cannot keep it, the switch stays as it was and a dialog says that the setting was not saved.
class SettingSwitchScreen : public Screen
{
    Q_OBJECT

public:
    bool isLoading() const { return _loading; }
    // The value the switch shows (off while loading).
    bool value() const { return _value; }
    SwitchRow *switchRow() const { return _row; }
    KyvSwitch *switchButton() const;
    PageFrame *frame() const { return _frame; }

signals:
    // The setting was read and is shown.
    void loaded();
    // The value the user chose was stored and is shown.
    void stored(bool value);
    // The value the user chose could not be stored; the switch shows the old one and the dialog that said
    // so has been closed.
    void notStored(bool value);

protected:
    SettingSwitchScreen(const LocalizedText &title, const QList<LocalizedText> &paragraphs,
                        const LocalizedText &switchText, bool dark, QWidget *parent = nullptr);

    // What the switch shows, read from the settings.
    virtual GuardedTask<bool> _loadValue() = 0;
    // Stores that the switch shows `value`; false when the store could not keep it.
    virtual GuardedTask<bool> _storeValue(bool value) = 0;

    void afterFirstShow() override;

private:
    GuardedTask<void> _load();
    GuardedTask<void> _store(bool value);
    void _show(bool value, bool enabled);
    void _onSwitched(bool wanted);

    bool _dark;
    PageFrame *_frame;
    SwitchRow *_row;
    bool _loading = true;
    bool _storing = false;
    bool _value = false;
};
