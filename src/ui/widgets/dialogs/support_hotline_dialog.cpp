#include "ui/widgets/dialogs/support_hotline_dialog.h"

#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/selectable_text.h"
#include "utils/app_localizations.h"

#include <QLabel>

using namespace Qt::StringLiterals;

SupportHotlineDialog::SupportHotlineDialog(const QString &hotline, bool dark, QWidget *parent)
    : KyvDialog(&AppLocalizations::hotline, &AppLocalizations::hotline_info, dark, std::nullopt, parent)
    , _hotline(hotline)
    , _number(new SelectableText(hotline, Styles::h1Header(dark), dark))
{
    setObjectName(u"supportHotlineDialog"_s);
    DialogOptions options = dialogOptions();
    options.widthFraction = 0.9;
    setDialogOptions(options);
    titleLabel()->setObjectName(u"supportHotlineDialogTitle"_s);
    messageLabel()->setObjectName(u"supportHotlineDialogMessage"_s);
    okButton()->setObjectName(u"supportHotlineDialogConfirmButton"_s);
    okButton()->setButtonText(&AppLocalizations::confirm);

    _number->setObjectName(u"supportHotlineDialogNumber"_s);
    addContent(_number);
}

QCoro::Task<void> SupportHotlineDialog::show(QWidget *context, QString hotline)
{
    QCoro::Task<void> shown = showOver(context, new SupportHotlineDialog(hotline));
    co_await std::move(shown);
}
