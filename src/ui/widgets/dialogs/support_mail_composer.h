#pragma once

#include "platform/mail_composer.h"

// The desktop's mail composer: shows the support mail dialog over the window of the context widget and
// resumes when it is closed.
class SupportMailComposer : public MailComposer
{
public:
    QCoro::Task<void> compose(SupportMail mail, QWidget *context) override;
};
