#include "ui/widgets/dialogs/support_mail_composer.h"

#include "base/kyv_logger.h"
#include "ui/navigator.h"
#include "ui/widgets/dialogs/support_mail_dialog.h"

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"SupportMailComposer"_s);
    return l;
}
} // namespace

QCoro::Task<void> SupportMailComposer::compose(SupportMail mail, QWidget *context)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        logger().warning(u"No window to show the support mail dialog in"_s);
        co_return;
    }
    auto *dialog = new SupportMailDialog(mail.recipient, mail.subject, mail.attachments.value(0),
                                         mail.attachments.value(1));
    const std::optional<DialogOptions> options = dialog->dialogOptions();
    QCoro::Task<std::optional<QVariant>> shown = navigator->showDialog(dialog, options);
    co_await std::move(shown);
}
