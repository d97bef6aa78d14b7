#pragma once

#include "platform/quick_actions.h"

// The simulated phone's home-screen quick actions: the script's launching entry, and entries its steps
// pick. The registered entries are only kept.
class ScriptedQuickActions : public QuickActions
{
public:
    std::optional<QString> launchingAction;
    QList<QuickAction> registered;

    void setActions(QList<QuickAction> actions) override { registered = std::move(actions); }
    QCoro::Task<std::optional<QString>> launchAction() override { co_return launchingAction; }
    void select(const QString &type) { emit actionSelected(type); }
};
