#include "ui/widgets/dialogs/unopened_link_dialog.h"

#include "ui/styles/styles.h"
#include "ui/widgets/buttons/outlined_text_button.h"
#include "ui/widgets/selectable_text.h"
#include "ui/widgets/ui_texts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

UnopenedLinkDialog::UnopenedLinkDialog(const QString &url, bool dark, QWidget *parent)
    : KyvDialog(UiTexts::linkNotOpened, UiTexts::linkNotOpenedInfo, dark, std::nullopt, parent)
    , _url(url)
    , _address(new SelectableText(url, Styles::bodyMedium(dark), dark))
    , _copy(new OutlinedTextButton(
          UiTexts::copyAddress, [this] { QGuiApplication::clipboard()->setText(_url); }, std::nullopt, dark))
{
    setObjectName(u"unopenedLinkDialog"_s);
    titleLabel()->setObjectName(u"unopenedLinkDialogTitle"_s);
    messageLabel()->setObjectName(u"unopenedLinkDialogMessage"_s);
    okButton()->setObjectName(u"unopenedLinkDialogOkButton"_s);

    _address->setObjectName(u"unopenedLinkDialogAddress"_s);
    addContent(_address);

    _copy->setObjectName(u"unopenedLinkDialogCopyButton"_s);
    addContent(_copy, 15);
}

QCoro::Task<void> UnopenedLinkDialog::show(QWidget *context, QString url)
{
    QCoro::Task<void> shown = showOver(context, new UnopenedLinkDialog(url));
    co_await std::move(shown);
}
