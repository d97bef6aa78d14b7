#include "ui/widgets/dialogs/no_connection_dialog.h"

#include "base/kyv_logger.h"
#include "ui/navigator.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "utils/app_localizations.h"

#include <QLabel>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"NoConnectionDialog"_s);
    return l;
}
} // namespace

NoConnectionDialog::NoConnectionDialog(bool dark, QWidget *parent)
    : ChoiceDialog(&AppLocalizations::error, &AppLocalizations::no_connection_info, &AppLocalizations::cancel,
                   &AppLocalizations::retry, dark, std::nullopt, parent)
{
    setObjectName(u"noConnectionDialog"_s);
    titleLabel()->setObjectName(u"noConnectionDialogTitle"_s);
    messageLabel()->setObjectName(u"noConnectionDialogMessage"_s);
    cancelButton()->setObjectName(u"noConnectionDialogCancelButton"_s);
    retryButton()->setObjectName(u"noConnectionDialogRetryButton"_s);

    // A tap beside the dialog closes it without result, which counts as Cancel.
    DialogOptions options = dialogOptions();
    options.barrierDismissible = true;
    setDialogOptions(options);
}

QCoro::Task<bool> NoConnectionDialog::show(QWidget *context)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        logger().warning(u"No window to show the dialog in"_s);
        co_return false;
    }
    auto *dialog = new NoConnectionDialog();
    // Read after construction, because the constructor is what makes the barrier dismissible.
    const std::optional<DialogOptions> options = dialog->dialogOptions();
    QCoro::Task<std::optional<QVariant>> shown = navigator->showDialog(dialog, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    co_return retryOf(result);
}

bool NoConnectionDialog::retryOf(const std::optional<QVariant> &result)
{
    // No result, a value that is no map and a map without the key all give false: toMap then
    // yields an empty map, and the missing entry an invalid QVariant.
    return result && result->toMap().value(u"retry"_s).toBool();
}

QVariant NoConnectionDialog::resultValue(bool accepted) const
{
    return QVariantMap{{u"retry"_s, accepted}};
}
