#pragma once

#include "platform/deep_links.h"

// The simulated phone's deep links: the script's launching link, and later links as its steps send them.
class ScriptedDeepLinks : public DeepLinks
{
public:
    std::optional<QString> launchingLink;

    QCoro::Task<std::optional<QString>> initialLink() override { co_return launchingLink; }
    void receive(const QString &link) { deliver(link); }
};
