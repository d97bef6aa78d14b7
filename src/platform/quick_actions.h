#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// One entry of the application icon's menu on the phone's home screen.
struct QuickAction
{
    QString type;  // what the client is told when the user picks it ("scan_qr_code")
    QString icon;  // the platform's picture name ("qr_code_scanner")
    QString title; // in the current language
};

// The phone's home-screen quick actions: the entries the client registers for its icon, the one the user
// picks while the client runs, and the one that launched it.
//
// One process-wide instance (`current()`): on desktops an absent service that shows nothing. The phone
// platforms' code installs its own; tests install a double.
class QuickActions : public QObject
{
    Q_OBJECT

public:
    ~QuickActions() override = default;

    // Replaces the registered entries by `actions`.
    virtual void setActions(QList<QuickAction> actions) = 0;
    // The type of the entry that launched the application; none when it was started otherwise.
    virtual QCoro::Task<std::optional<QString>> launchAction() = 0;

    // The installed service, else the absent one.
    static QuickActions &current();
    // Installs `actions` (not owned; nullptr restores the absent service). UI thread only.
    static void install(QuickActions *actions);

signals:
    // The user picked the entry of `type` while the client runs.
    void actionSelected(const QString &type);

protected:
    explicit QuickActions(QObject *parent = nullptr) : QObject(parent) {}
};
