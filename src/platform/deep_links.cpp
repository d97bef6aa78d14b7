#include "platform/deep_links.h"

#include <QMetaMethod>

namespace {
// The desktops' service: no link ever comes.
class AbsentDeepLinks : public DeepLinks
{
public:
    QCoro::Task<std::optional<QString>> initialLink() override { co_return std::nullopt; }
};

DeepLinks *installedLinks = nullptr;
} // namespace

DeepLinks &DeepLinks::current()
{
    static AbsentDeepLinks absent;
    return installedLinks ? *installedLinks : absent;
}

void DeepLinks::install(DeepLinks *links)
{
    installedLinks = links;
}

void DeepLinks::deliver(const QString &link)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&DeepLinks::linkReceived)))
        emit linkReceived(link);
    else
        _heldLinks.append(link);
}
