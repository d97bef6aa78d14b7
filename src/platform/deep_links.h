#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

// The phone's deep links: request links of the scheme "s-kyv" that the system hands to the client, the one
// that launched the application and every later one while it runs. The links come as the system hands
// them over, unparsed.
//
// One process-wide instance (`current()`): on desktops, which take their link from the command line, an
// absent service that has no links. The phone platforms' code installs its own; tests install a double.
class DeepLinks : public QObject
{
    Q_OBJECT

public:
    ~DeepLinks() override = default;

    // The link that launched the application, asked once at start-up; none when it was started otherwise.
    virtual QCoro::Task<std::optional<QString>> initialLink() = 0;

    // The installed service, else the absent one.
    static DeepLinks &current();
    // Installs `links` (not owned; nullptr restores the absent service). UI thread only.
    static void install(DeepLinks *links);

    // The links that reached the client while nobody listened to `linkReceived` (before the start-up
    // came to its links), oldest first; each one is given once.
    QStringList takeHeldLinks() { return std::exchange(_heldLinks, {}); }

signals:
    // A link that reached the running client.
    void linkReceived(const QString &link);

protected:
    explicit DeepLinks(QObject *parent = nullptr) : QObject(parent) {}

    // The platform's report of a link that reached the running client: handed on through `linkReceived`
    // when somebody listens, else held for `takeHeldLinks`, so that no link is lost during the start-up.
    void deliver(const QString &link);

private:
    QStringList _heldLinks;
};
