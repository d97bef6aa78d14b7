#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class UtilsHost;
class MailComposer;
class QWidget;

// The device services of the host program. Desktop answers come from the client itself; phone calls go
// to the installed UtilsHost. One shared instance lives for the whole process.
class UtilsChannel
{
public:
    using CloseHandler = std::function<QCoro::Task<void>()>;

    static UtilsChannel &instance();

    QCoro::Task<bool> isDeviceSecure();
    QCoro::Task<bool> openLockscreenSettings();
    QCoro::Task<QString> getBuildTime();
    QCoro::Task<QString> getClientName();
    QCoro::Task<bool> getDarkModeEnabled();
    QCoro::Task<void> secureScreen();
    QCoro::Task<void> unsecureScreen();
    QCoro::Task<void> openEMailClient(QString recipient, QString subject, QString clientLogFile,
                                      QString engineLogFile, QWidget *context);

    // Android's system level from the host; 0 elsewhere.
    int androidSdkLevel() const;
    // The system's version: on phones the host's, elsewhere (or without a host) the one Qt reads.
    QString systemVersion() const;

    // "onClose": the handler runs when the user closes the main window; the window waits for it.
    void setOnCloseHandler(CloseHandler handler);
    void removeOnCloseHandler();
    bool hasOnCloseHandler() const { return static_cast<bool>(_onClose); }
    QCoro::Task<void> handleOnClose();

    // The phone host, the desktop support mail dialog and the phone mail composer are installed by
    // whoever provides them (the application at start-up, or a test).
    void setHost(std::shared_ptr<UtilsHost> host) { _host = std::move(host); }
    void setDesktopMailComposer(std::shared_ptr<MailComposer> composer)
    {
        _desktopMail = std::move(composer);
    }
    void setPlatformMailComposer(std::shared_ptr<MailComposer> composer)
    {
        _platformMail = std::move(composer);
    }

private:
    UtilsChannel() = default;

    std::shared_ptr<UtilsHost> _host;
    std::shared_ptr<MailComposer> _desktopMail;
    std::shared_ptr<MailComposer> _platformMail;
    CloseHandler _onClose;
};
