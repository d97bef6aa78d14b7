#include "ui/widgets/drawer/material_drawer.h"

#include "ui/navigator.h"
#include "ui/screens/home/placeholder_screen.h"
#include "utils/app_localizations.h"
#include "utils/helpers/detached_task.h"
#include "utils/helpers/kyv_logger.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"MaterialDrawer"_s);
    return l;
}
} // namespace

MaterialDrawer::MaterialDrawer(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"materialDrawer"_s);
    hide();
}

void MaterialDrawer::goToHomeScreen(QWidget *context)
{
    closePanel();
    if (_currentScreen != Target::HomeScreen) {
        if (Navigator *navigator = Navigator::of(context))
            navigator->pop();
    }
    _currentScreen = Target::HomeScreen;
    emit currentScreenChanged(_currentScreen);
}

void MaterialDrawer::goTo(Target target, QWidget *context)
{
    closePanel();
    if (target == Target::HomeScreen) {
        goToHomeScreen(context);
        return;
    }
    if (target == _currentScreen)
        return;
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        return;
    Screen *screen = _makeScreen(target);
    const bool replace = _currentScreen != Target::HomeScreen;
    _currentScreen = target;
    emit currentScreenChanged(_currentScreen);
    // Nobody waits for a top-level screen: it ends through the drawer.
    const auto shown = [](QCoro::Task<std::optional<QVariant>> route) -> QCoro::Task<void> {
        co_await std::move(route);
    };
    startDetached(shown(replace ? navigator->pushReplacement(screen) : navigator->push(screen)), logger(),
                  u"Drawer navigation"_s);
}

Screen *MaterialDrawer::_makeScreen(Target target)
{
    const AppLocalizations &texts = AppLocalizations::of();
    switch (target) {
    case Target::TokensScreen:
        return new PlaceholderScreen(this, texts.access_keys());
    case Target::PendingTransactionsScreen:
        return new PlaceholderScreen(this, texts.pending_transactions());
    case Target::ActivityHistoryScreen:
        return new PlaceholderScreen(this, texts.activity_history());
    case Target::SettingsScreen:
    case Target::HomeScreen:
        break;
    }
    return new PlaceholderScreen(this, texts.settings());
}

void MaterialDrawer::openIn(QWidget *page, QWidget *returnFocusTo)
{
    _returnFocusTo = returnFocusTo;
    setParent(page);
    setGeometry(page->rect());
    show();
    raise();
    focusNextChild();
}

void MaterialDrawer::closePanel()
{
    if (!isVisible())
        return;
    hide();
    if (_returnFocusTo)
        _returnFocusTo->setFocus(Qt::OtherFocusReason);
}

bool MaterialDrawer::isOpen() const
{
    return isVisible();
}
