#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

class QWidget;

// One support mail with its two log attachments, handed to whatever can send it: the desktop
// support mail dialog, or the phone platform's mail composer.
struct SupportMail
{
    QString recipient;
    QString subject;
    QString body;
    QStringList attachments; // the client log, then the engine log
};

class MailComposer
{
public:
    virtual ~MailComposer() = default;
    virtual QCoro::Task<void> compose(SupportMail mail, QWidget *context) = 0;
};
