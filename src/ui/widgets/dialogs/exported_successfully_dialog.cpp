#include "ui/widgets/dialogs/exported_successfully_dialog.h"

#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/selectable_text.h"
#include "utils/app_localizations.h"

#include <QLabel>

using namespace Qt::StringLiterals;

ExportedSuccessfullyDialog::ExportedSuccessfullyDialog(const QString &zipFilePath, bool dark, QWidget *parent)
    : KyvDialog(&AppLocalizations::exported_successfully, &AppLocalizations::exported_successfully_info_1,
                dark, std::nullopt, parent)
    , _zipFilePath(zipFilePath)
    , _path(new SelectableText(zipFilePath, Styles::bodyMedium(dark), dark))
{
    setObjectName(u"exportedSuccessfullyDialog"_s);
    titleLabel()->setObjectName(u"exportedSuccessfullyDialogTitle"_s);
    messageLabel()->setObjectName(u"exportedSuccessfullyDialogMessage"_s);
    okButton()->setObjectName(u"exportedSuccessfullyDialogConfirmButton"_s);
    okButton()->setButtonText(&AppLocalizations::confirm);

    // The path, then an empty line.
    _path->setObjectName(u"exportedSuccessfullyDialogPath"_s);
    addContent(_path, QFontMetrics(Styles::bodyMedium(dark).font()).height());

    auto *attach = new QLabel;
    LanguageBinding::setText(attach, &AppLocalizations::exported_successfully_info_2);
    attach->setObjectName(u"exportedSuccessfullyDialogAttach"_s);
    attach->setAlignment(Qt::AlignCenter);
    attach->setWordWrap(true);
    attach->setTextFormat(Qt::PlainText);
    Styles::tiny(dark).applyTo(attach);
    addContent(attach);
}

QCoro::Task<void> ExportedSuccessfullyDialog::show(QWidget *context, QString zipFilePath)
{
    QCoro::Task<void> shown = showOver(context, new ExportedSuccessfullyDialog(zipFilePath));
    co_await std::move(shown);
}
