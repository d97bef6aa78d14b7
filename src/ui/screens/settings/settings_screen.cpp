#include "ui/screens/settings/settings_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "platform/kyv_client.h"
#include "ui/navigator.h"
#include "ui/screens/settings/accessibility_screen.h"
#include "ui/screens/settings/advanced_screen.h"
#include "ui/screens/settings/information/information_screen.h"
#include "ui/screens/settings/proxy/proxy_screen.h"
#include "ui/screens/settings/support/support_screen.h"
#include "ui/widgets/menu_row.h"
#include "ui/widgets/page_frame.h"
#include "utils/app_localizations.h"

#include <QMetaEnum>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"SettingsScreen"_s);
    return l;
}
} // namespace

SettingsScreen::SettingsScreen(MaterialDrawer *drawer, QWidget *parent)
    : TopLevelScreen(drawer, &AppLocalizations::settings, darkModeOn(), parent)
{
    setObjectName(u"settingsScreen"_s);
    auto *menu = new QWidget;
    menu->setObjectName(u"settingsMenu"_s);
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const Entry entry : entries()) {
        auto *row = new MenuRow([this, entry] { return _text(entry); }, isDark(), leftIndent);
        // "settingsProxyRow", "settingsAdvancedRow", ...
        row->setObjectName(u"settings%1Row"_s.arg(
            QString::fromLatin1(QMetaEnum::fromType<Entry>().valueToKey(static_cast<int>(entry)))));
        connect(row, &MenuRow::clicked, this,
                [this, entry] { startDetached(_open(entry), logger(), u"Opening a settings page"_s); });
        _rows << row;
        column->addWidget(row);
    }
    frame()->setScrollableContent(menu, QMargins(0, 10, 0, 10));
}

QList<SettingsScreen::Entry> SettingsScreen::entries()
{
    QList<Entry> shown{Entry::Proxy};
    if (KyvClient::isAndroid())
        shown << Entry::Accessibility;
    shown << Entry::Advanced << Entry::Support << Entry::Information;
    return shown;
}

QWidget *SettingsScreen::initialFocusWidget()
{
    return _rows.isEmpty() ? TopLevelScreen::initialFocusWidget() : _rows.first();
}

QString SettingsScreen::_text(Entry entry) const
{
    const AppLocalizations &texts = AppLocalizations::of();
    switch (entry) {
    case Entry::Proxy:
        return texts.proxy();
    case Entry::Accessibility:
        return texts.accessibility();
    case Entry::Advanced:
        return texts.advanced();
    case Entry::Support:
        return texts.support();
    case Entry::Information:
        break;
    }
    return texts.information();
}

Screen *SettingsScreen::_makeScreen(Entry entry) const
{
    switch (entry) {
    case Entry::Accessibility:
        return new AccessibilityScreen(isDark());
    case Entry::Advanced:
        return new AdvancedScreen(isDark());
    case Entry::Proxy:
        return new ProxyScreen(isDark());
    case Entry::Support:
        return new SupportScreen();
    case Entry::Information:
        break;
    }
    return new InformationScreen(MenuRow::defaultIndent, isDark());
}

GuardedTask<void> SettingsScreen::_open(Entry entry)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    co_await navigator->push(_makeScreen(entry));
}
