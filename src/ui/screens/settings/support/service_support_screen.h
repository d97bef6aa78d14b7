#pragma once

#include "base/guarded_task.h"
#include "model/service.h"
#include "ui/screens/framed_screen.h"
#include "ui/screens/settings/support/support_contacts.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class KyvApplicationException;
class KyvButton;
class QLabel;

// The support page of one service, or of installation and configuration when there is no service. It
// offers what the service configured: its FAQ page, its hotline (a dialog with the number on desktops, the
// dialer on phones), always a mail with the log data, and for a service a button that resets it, which
// makes the engine's stored configuration forget the service (the database keeps its records). The back
// action closes the page; so does a reset.
class ServiceSupportScreen : public FramedScreen
{
    Q_OBJECT

public:
    // The engine log file written for a support mail, in the application-support directory.
    static constexpr auto sdkLogFileName = "kyv_sdk.log";

    explicit ServiceSupportScreen(std::optional<Service> service, SupportContacts contacts = {},
                                  QWidget *parent = nullptr);

    const std::optional<Service> &service() const { return _service; }
    const SupportContacts &contacts() const { return _contacts; }
    QLabel *textLabel() const { return _text; }
    // The buttons, top first; a button the page does not offer is nullptr.
    KyvButton *faqButton() const { return _faq; }
    KyvButton *hotlineButton() const { return _hotline; }
    KyvButton *mailButton() const { return _mail; }
    KyvButton *resetButton() const { return _reset; }
    QList<KyvButton *> buttons() const;

    // The support mail's recipient: the service's address, else the product's support mailbox.
    QString recipient() const;
    // "Support-Request", after the service's name and ": " when there is a service.
    QString subject() const;
    static QString sdkLogFilePath();

    QWidget *initialFocusWidget() override;

signals:
    // A support mail was handed on and its engine log file removed again.
    void mailFinished();

private:
    KyvButton *_filledButton(const LocalizedText &text, const LocalizedText &accessibleName,
                             const QString &icon, const QString &name,
                             GuardedTask<void> (ServiceSupportScreen::*action)());
    void _run(GuardedTask<void> task, const QString &what);
    GuardedTask<void> _openFaq();
    GuardedTask<void> _callHotline();
    GuardedTask<void> _createEMailWithLogData();
    // Writes the engine logs of every activity, or of the service `serviceId`'s only, into the engine log
    // file (replacing it) and gives its path.
    static QCoro::Task<QString> _saveSdkLogsToFile(std::optional<QString> serviceId);
    GuardedTask<void> _showFailure(KyvApplicationException failure);
    GuardedTask<void> _resetService();

    std::optional<Service> _service;
    SupportContacts _contacts;
    bool _busy = false;
    QLabel *_text;
    KyvButton *_faq = nullptr;
    KyvButton *_hotline = nullptr;
    KyvButton *_mail = nullptr;
    KyvButton *_reset = nullptr;
};
