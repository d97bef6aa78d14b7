#include "ui/widgets/dialogs/hardware_token_dialog.h"

#include "base/kyv_logger.h"
#include "platform/kyv_client.h"
#include "ui/navigator.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "utils/app_localizations.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"HardwareTokenDialog"_s);
    return l;
}

LocalizedText titleText(bool forService)
{
    return forService ? &AppLocalizations::no_access_key_for_this_service : &AppLocalizations::no_access_key;
}
} // namespace

HardwareTokenDialog::HardwareTokenDialog(const ClientCustomization &clientCustomization, bool forService,
                                         QWidget *parent)
    : HardwareTokenDialog(forService, clientCustomization.useDarkColors(),
                          KyvColors::serviceColor(clientCustomization), parent)
{}

HardwareTokenDialog::HardwareTokenDialog(bool forService, QWidget *parent)
    : HardwareTokenDialog(forService, darkModeOn(), std::nullopt, parent)
{}

HardwareTokenDialog::HardwareTokenDialog(bool forService, bool darkMode, std::optional<QColor> buttonColor,
                                         QWidget *parent)
    : KyvDialog(titleText(forService), &AppLocalizations::hardware_token_info, darkMode,
                std::move(buttonColor), parent)
{
    setObjectName(u"hardwareTokenDialog"_s);
    titleLabel()->setObjectName(u"hardwareTokenDialogTitle"_s);
    messageLabel()->setObjectName(u"hardwareTokenDialogMessage"_s);
    continueButton()->setObjectName(u"hardwareTokenDialogContinueButton"_s);
    continueButton()->setButtonText(&AppLocalizations::continue_text);
}

QCoro::Task<void> HardwareTokenDialog::show(QWidget *context, ClientCustomization clientCustomization,
                                            bool forService)
{
    auto *dialog = new HardwareTokenDialog(clientCustomization, forService);
    QCoro::Task<void> shown = _show(context, dialog);
    co_await std::move(shown);
}

QCoro::Task<void> HardwareTokenDialog::show(QWidget *context, bool forService)
{
    auto *dialog = new HardwareTokenDialog(forService);
    QCoro::Task<void> shown = _show(context, dialog);
    co_await std::move(shown);
}

QCoro::Task<void> HardwareTokenDialog::_show(QWidget *context, HardwareTokenDialog *dialog)
{
    if (!Navigator::of(context))
        logger().warning(u"No window to show the dialog in"_s);
    QCoro::Task<void> shown = showOver(context, dialog);
    co_await std::move(shown);
}
