#pragma once

#include "base/guarded_task.h"
#include "ui/screens/top_level_screen.h"

#include <QList>

class MenuRow;

// The settings menu behind the drawer's "Settings" entry: one row per page below it (proxy, on Android
// the accessibility page, advanced, support, information), each opening its page above this screen.
class SettingsScreen : public TopLevelScreen
{
    Q_OBJECT

public:
    // The pages, in the menu's order.
    enum class Entry
    {
        Proxy,
        Accessibility,
        Advanced,
        Support,
        Information
    };
    Q_ENUM(Entry)

    // The indent of the rows' texts.
    static constexpr int leftIndent = 5;

    explicit SettingsScreen(MaterialDrawer *drawer, QWidget *parent = nullptr);

    // The entries this platform shows: all but the accessibility page, which only Android has.
    static QList<Entry> entries();
    const QList<MenuRow *> &rows() const { return _rows; }

    QWidget *initialFocusWidget() override;

private:
    QString _text(Entry entry) const;
    // The page that the entry's row opens.
    Screen *_makeScreen(Entry entry) const;
    GuardedTask<void> _open(Entry entry);

    QList<MenuRow *> _rows;
};
