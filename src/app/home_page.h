#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <qcoro/qcorotask.h>

// The root screen: shows the home screen and runs the start-up sequence and, on a desktop started with a
// request link, handles that one request and ends the process.
class HomeScreen;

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
    QCoro::Task<void> _handleDeviceSecurityAndFirstUsage();
    // Shows the introduction and waits for it; true when the user left it through Skip or Finish.
    QCoro::Task<bool> _showIntroduction();
    // Phones: the link that launched the client opens its request; so does every later link, each over
    // what is shown then.
    QCoro::Task<void> _handleAppLinks();
    // Phones: the home-screen quick action "scan_qr_code" opens the QR-code scanner.
    void _initQuickActions();
    // Shows the request screen for `uri` and waits until it closes; a request that ran to its end or was
    // cancelled goes on to `_handleCompletedTransaction`.
    QCoro::Task<void> _startRequestHandlerScreen(QUrl uri);
    QCoro::Task<void> _handleCompletedTransaction(bool result);
    QCoro::Task<void> _handleCommandLineArguments();
    QCoro::Task<void> _convertSetProxyToProxyMode();

signals:
    // The desktop request of the command line has ended; the process ends with `exitCode`.
    void requestFinished(int exitCode);

private:
    void _onQuickAction(const QString &type);
    void _onLinkReceived(const QString &link);

    QStringList _commandLineArguments;
    HomeScreen *_homeScreen = nullptr;
};
