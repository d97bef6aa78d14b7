#include "ui/widgets/dialogs/update_dialog.h"

#include "base/kyv_logger.h"
#include "ui/navigator.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "utils/app_localizations.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"UpdateDialog"_s);
    return l;
}
} // namespace

UpdateDialog::UpdateDialog(const ClientCustomization &clientCustomization, QWidget *parent)
    : ChoiceDialog(&AppLocalizations::update_available, &AppLocalizations::update_available_info,
                   &AppLocalizations::cancel, &AppLocalizations::update, clientCustomization.useDarkColors(),
                   KyvColors::serviceColor(clientCustomization), parent)
{
    setObjectName(u"updateDialog"_s);
    titleLabel()->setObjectName(u"updateDialogTitle"_s);
    messageLabel()->setObjectName(u"updateDialogMessage"_s);
    cancelButton()->setObjectName(u"updateDialogCancelButton"_s);
    updateButton()->setObjectName(u"updateDialogUpdateButton"_s);
}

// The customization is taken by value, so the coroutine holds its own copy. The context is used
// only before the first suspension and may be gone by the time the user answers.
QCoro::Task<bool> UpdateDialog::show(QWidget *context, ClientCustomization clientCustomization)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        logger().warning(u"No window to show the dialog in"_s);
        co_return false;
    }
    auto *dialog = new UpdateDialog(clientCustomization);
    const std::optional<DialogOptions> options = dialog->dialogOptions();
    QCoro::Task<std::optional<QVariant>> shown = navigator->showDialog(dialog, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // An empty result is tested first, since a dialog that ends without an answer has no QVariant
    // to convert.
    co_return result && result->toBool();
}
