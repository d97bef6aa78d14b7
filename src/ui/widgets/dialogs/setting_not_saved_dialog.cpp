#include "ui/widgets/dialogs/setting_not_saved_dialog.h"

#include "ui/widgets/dialogs/kyv_dialog.h"
#include "utils/app_localizations.h"

QCoro::Task<void> SettingNotSavedDialog::show(QWidget *context, bool dark)
{
    co_await KyvDialog::showAndWait(context, &AppLocalizations::setting_not_saved,
                                    &AppLocalizations::setting_not_saved_info, dark);
}
