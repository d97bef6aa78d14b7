#pragma once

#include "platform/deep_links.h"

// A phone's deep links for tests: installed while it lives; answers `launchingLink` at start-up and hands
// on later links with `receive`.
class FakeDeepLinks : public DeepLinks
{
public:
    std::optional<QString> launchingLink;
    int initialLinkAsked = 0;

    FakeDeepLinks() { install(this); }
    ~FakeDeepLinks() override { install(nullptr); }

    QCoro::Task<std::optional<QString>> initialLink() override
    {
        ++initialLinkAsked;
        co_return launchingLink;
    }

    // A link that reaches the running client.
    void receive(const QString &link) { deliver(link); }
};
