#include "ui/screens/transaction/screen_push_request_ui.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "platform/kyv_client.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/widgets/dialogs/kyv_dialog.h"

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ScreenPushRequestUi"_s);
    return l;
}
} // namespace

QCoro::Task<void> ScreenPushRequestUi::openRequest(QUrl uri, QString pendingTransactionUri)
{
    Navigator *navigator = _context ? Navigator::of(_context) : nullptr;
    if (!navigator) {
        logger().warning(u"No window to open the request in"_s);
        co_return;
    }
    auto *screen = new RequestHandlerScreen(std::move(uri));
    screen->setPendingTransactionUri(std::move(pendingTransactionUri));
    co_await navigator->push(screen);
}

void ScreenPushRequestUi::showMessage(QString title, QString message)
{
    if (!_context) {
        logger().warning(u"No window to show the message in"_s);
        return;
    }
    startDetached(KyvDialog::showAndWait(_context, title, message, darkModeOn()), logger(),
                  u"Showing a message"_s);
}
