#pragma once

#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

// The root screen: shows the home screen and runs the start-up sequence and, on a desktop started with a
// request link, handles that one request and ends the process.
class HomeScreen;
class PushRequestUi;

class HomePage : public QWidget
{
    Q_OBJECT

public:
    explicit HomePage(QStringList commandLineArguments, QWidget *parent = nullptr);

    const QStringList &commandLineArguments() const { return _commandLineArguments; }
    HomeScreen *homeScreen() const { return _homeScreen; }

    // Starts the start-up sequence without waiting for it.
    void initState();

    // The start-up sequence, each step awaited before the next.
    QCoro::Task<void> _initApplication();
    QCoro::Task<void> _initDatabase();
    // Phones: listens to push messages, whose requests open over this page.
    QCoro::Task<void> _registerForPushMessages();
    // Phones: opens the request of the push message that started the application, if one did, and
    // resumes when its request screen has closed.
    QCoro::Task<void> _handleLaunchingPushMessage();
    QCoro::Task<void> _handleDeviceSecurityAndFirstUsage();
    // Shows the introduction and waits for it; true when the user left it through Skip or Finish.
    QCoro::Task<bool> _showIntroduction();
    QCoro::Task<void> _handleCommandLineArguments();
    QCoro::Task<void> _convertSetProxyToProxyMode();

signals:
    // The desktop request of the command line has ended; the process ends with `exitCode`.
    void requestFinished(int exitCode);

private:
    QStringList _commandLineArguments;
    HomeScreen *_homeScreen = nullptr;
    std::shared_ptr<PushRequestUi> _pushRequestUi;
};
