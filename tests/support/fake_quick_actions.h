#pragma once

#include "platform/quick_actions.h"

// A phone's home-screen quick actions for tests: installed while it lives; keeps what was registered,
// answers `launchingType` as the entry that launched the client, and lets a test pick one with `pick`.
class FakeQuickActions : public QuickActions
{
public:
    QList<QuickAction> registered;
    std::optional<QString> launchingType;

    FakeQuickActions() { install(this); }
    ~FakeQuickActions() override { install(nullptr); }

    void setActions(QList<QuickAction> actions) override { registered = std::move(actions); }
    QCoro::Task<std::optional<QString>> launchAction() override { co_return launchingType; }

    void pick(const QString &type) { emit actionSelected(type); }
};
