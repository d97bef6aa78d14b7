#pragma once

#include "base/guarded_task.h"
#include "platform/app_lifecycle.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

// The root screen: shows the home screen and runs the start-up sequence and, on a desktop started with a
// request link, handles that one request and ends the process (and builds no home screen for it).
class HomeScreen;
class BackToApplication;
class PushRequestUi;

class HomePage : public QWidget
{
    Q_OBJECT

public:
    explicit HomePage(QStringList commandLineArguments, QWidget *parent = nullptr);

    const QStringList &commandLineArguments() const { return _commandLineArguments; }
    // None on a desktop started with a request, which never shows it.
    HomeScreen *homeScreen() const { return _homeScreen; }

    // Starts the start-up sequence without waiting for it.
    void initState();

    // The start-up sequence, each step awaited before the next.
    GuardedTask<void> _initApplication();
    GuardedTask<void> _initDatabase();
    // Phones: listens to push messages, whose requests open over this page.
    GuardedTask<void> _registerForPushMessages();
    // Phones: opens the request of the push message that started the application, if one did, and
    // resumes when its request screen has closed.
    GuardedTask<void> _handleLaunchingPushMessage();
    GuardedTask<void> _handleDeviceSecurityAndFirstUsage();
    // Shows the introduction and waits for it; true when the user left it through Skip or Finish.
    GuardedTask<bool> _showIntroduction();
    // Phones: the link that launched the client opens its request; so does every later link, each over
    // what is shown then.
    GuardedTask<void> _handleAppLinks();
    // Phones: the home-screen quick action "scan_qr_code" opens the QR-code scanner.
    void _initQuickActions();
    GuardedTask<void> _handleCommandLineArguments();
    GuardedTask<void> _convertSetProxyToProxyMode();

    // Opens the request screen for `uri` and waits for it; a request that ended or was cancelled goes on
    // to _handleCompletedTransaction, one that failed (after its dialog) leaves the user here.
    GuardedTask<void> _startRequestHandlerScreen(QUrl uri);
    // After a request on a phone: iOS shows the back-to-application page and waits for it; elsewhere the
    // system is asked to return to the application that started the request.
    GuardedTask<void> _handleCompletedTransaction(bool result);
    GuardedTask<void> _handleLaunchingQuickAction();
    // iOS: the back-to-application page closes when the application goes to the background.
    void didChangeAppLifecycleState(AppLifecycle::State state);
    bool backToApplicationShown() const { return _backToApplicationShown; }

signals:
    // The desktop request of the command line has ended; the process ends with `exitCode`.
    void requestFinished(int exitCode);

private:
    void _onQuickAction(const QString &type);
    void _onLinkReceived(const QString &link);
    // The push requests' user interface over this page, made when first needed.
    std::shared_ptr<PushRequestUi> _pushUi();

    QStringList _commandLineArguments;
    HomeScreen *_homeScreen = nullptr;
    bool _backToApplicationShown = false;
    QPointer<BackToApplication> _backToApplication;
    std::shared_ptr<PushRequestUi> _pushRequestUi;
};
