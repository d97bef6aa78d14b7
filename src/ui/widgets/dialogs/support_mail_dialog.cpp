#include "ui/widgets/dialogs/support_mail_dialog.h"

#include "base/app_paths.h"
#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "base/url_opener.h"
#include "base/zip_archive_writer.h"
#include "ui/navigator.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/exported_successfully_dialog.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/link_paragraph.h"
#include "ui/widgets/loading_dialog.h"
#include "ui/widgets/transaction/desktop_file_picker.h"
#include "utils/app_localizations.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"SupportMailDialog"_s);
    return l;
}

// A query value as the text it is: a "%" of its own is not read as the start of an escape.
QString literalQueryValue(QString text)
{
    return text.replace(u'%', u"%25"_s);
}
} // namespace

SupportMailDialog::SupportMailDialog(const QString &recipient, const QString &subject, const QString &appLog,
                                     const QString &sdkLog, bool dark, QWidget *parent)
    : KyvDialog(&AppLocalizations::support, &AppLocalizations::log_support_info_1, dark, std::nullopt, parent)
    , _recipient(recipient)
    , _subject(subject)
    , _appLog(appLog)
    , _sdkLog(sdkLog)
    , _dark(dark)
{
    setObjectName(u"supportMailDialog"_s);
    DialogOptions options = dialogOptions();
    options.widthFraction = 0.9;
    setDialogOptions(options);
    titleLabel()->setObjectName(u"supportMailDialogTitle"_s);
    // What the logs hold, read as a paragraph.
    messageLabel()->setObjectName(u"supportMailDialogInfo"_s);
    messageLabel()->setAlignment(Qt::AlignLeft);
    Styles::body(dark).applyTo(messageLabel());
    okButton()->setObjectName(u"supportMailDialogConfirmButton"_s);
    okButton()->setButtonText(&AppLocalizations::confirm);

    const TextStyle body = Styles::body(dark);
    _exportLink = new LinkParagraph(&AppLocalizations::log_support_step_1,
                                    &AppLocalizations::log_support_step_1_export, body, dark);
    _exportLink->setObjectName(u"supportMailDialogExportLink"_s);
    connect(_exportLink, &LinkParagraph::clicked, this,
            [this] { startDetached(_exportZipFile(_appLog, _sdkLog), logger(), u"Exporting the logs"_s); });
    _mailLink = new LinkParagraph(&AppLocalizations::log_support_step_2, recipient, body, dark);
    _mailLink->setObjectName(u"supportMailDialogMailLink"_s);
    connect(_mailLink, &LinkParagraph::clicked, this, &SupportMailDialog::_openMailProgram);

    addContent(_paragraph(&AppLocalizations::log_support_info_2, u"supportMailDialogProceed"_s, true), 10);
    addContent(_step(1, _exportLink), 0);
    addContent(_step(2, _mailLink), 0);
    addContent(_step(3, _paragraph(&AppLocalizations::log_support_step_3, u"supportMailDialogStep3"_s)), 0);
    addContent(_step(4, _paragraph(&AppLocalizations::log_support_step_4, u"supportMailDialogStep4"_s)));
}

QLabel *SupportMailDialog::_paragraph(const LocalizedText &text, const QString &name, bool bold)
{
    auto *label = new QLabel;
    LanguageBinding::setText(label, text);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    (bold ? Styles::bodyBold(_dark) : Styles::body(_dark)).applyTo(label);
    return label;
}

QWidget *SupportMailDialog::_step(int number, QWidget *text)
{
    auto *step = new QWidget;
    auto *row = new QHBoxLayout(step);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    auto *numberLabel = new QLabel(u"%1. "_s.arg(number));
    numberLabel->setTextFormat(Qt::PlainText);
    Styles::body(_dark).applyTo(numberLabel);
    // Every step's text keeps the room a link paragraph keeps for its focus ring, so that all texts line
    // up, and the number stands level with the first line.
    const QMargins room = LinkParagraph::ringRoom();
    if (!qobject_cast<LinkParagraph *>(text))
        text->setContentsMargins(room);
    numberLabel->setContentsMargins(0, room.top(), 0, 0);
    row->addWidget(numberLabel, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return step;
}

QString SupportMailDialog::zipFilePath()
{
    const QString name = AppLocalizations::of().orvalis().remove(u' ') + u"Log.zip"_s;
    return QDir::toNativeSeparators(QDir(AppPaths::documentsDirectory()).filePath(name));
}

QString SupportMailDialog::mailtoLink(const QString &recipient, const QString &subject, const QString &body)
{
    QUrl link;
    link.setScheme(u"mailto"_s);
    link.setPath(recipient, QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(u"subject"_s, literalQueryValue(subject));
    query.addQueryItem(u"body"_s, literalQueryValue(body));
    link.setQuery(query);
    return link.toString(QUrl::FullyEncoded);
}

void SupportMailDialog::_openMailProgram()
{
    const QString link = mailtoLink(_recipient, _subject, AppLocalizations::of().mail_body());
    startDetached(UrlOpener::open(link), logger(), u"Opening the mail program"_s);
}

GuardedTask<void> SupportMailDialog::_exportZipFile(QString appLog, QString sdkLog)
{
    // One export at a time.
    if (_exporting)
        co_return;
    _exporting = true;
    FilePicker &picker = DesktopFilePicker::current();
    QCoro::Task<std::optional<QString>> picking = picker.pickSaveFile(zipFilePath(), {u"zip"_s}, this);
    const std::optional<QString> chosen = co_await std::move(picking);
    if (chosen && !chosen->isEmpty()) {
        GuardedTask<void> writing = _writeZipFile(QDir::toNativeSeparators(*chosen), appLog, sdkLog);
        co_await std::move(writing);
    }
    _exporting = false;
    emit exportFinished();
}

GuardedTask<void> SupportMailDialog::_writeZipFile(QString path, QString appLog, QString sdkLog)
{
    Navigator *navigator = this->navigator();
    if (!navigator)
        co_return;
    // The waiting animation over the dialog; the user cannot dismiss it.
    LoadingDialog loading(navigator, u"supportExportLoading"_s);

    const QList<ZipArchiveWriter::Entry> entries{{QFileInfo(appLog).fileName(), appLog},
                                                 {QFileInfo(sdkLog).fileName(), sdkLog}};
    std::optional<QString> failure;
    QString stackTrace;
    try {
        QCoro::Task<void> writing = ZipArchiveWriter::writeInBackground(path, entries);
        co_await std::move(writing);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
        stackTrace = StackTrace::current();
    }
    if (failure)
        logger().error(u"Unable to export ZIP file with logs: "_s + *failure, stackTrace);
    co_await loading.close();
    if (failure) {
        QCoro::Task<void> shown = KyvDialog::showAndWait(
            this, &AppLocalizations::export_failed,
            [path] { return AppLocalizations::of().export_failed_info() + u"\n"_s + path; }, _dark);
        co_await std::move(shown);
    } else {
        QCoro::Task<void> shown = ExportedSuccessfullyDialog::show(this, path);
        co_await std::move(shown);
    }
}

QWidget *SupportMailDialog::initialFocusWidget()
{
    return _exportLink;
}
