#include "platform/quick_actions.h"

namespace {
// The desktops' service: there is no home-screen icon menu.
class AbsentQuickActions : public QuickActions
{
public:
    void setActions(QList<QuickAction>) override {}
    QCoro::Task<std::optional<QString>> launchAction() override { co_return std::nullopt; }
};

QuickActions *installedActions = nullptr;
} // namespace

QuickActions &QuickActions::current()
{
    static AbsentQuickActions absent;
    return installedActions ? *installedActions : absent;
}

void QuickActions::install(QuickActions *actions)
{
    installedActions = actions;
}
