// The desktop's support mail dialog: its links reached and followed with the keyboard and named for
// screen readers; the mail link with every text encoded; and the zip export, read back with libzip:
// both logs under their own names, deflated, a second export replacing the first, a cancelled save
// dialog, and failures that show the export-failed dialog with the path and leave no partial file and an
// earlier zip as it was.

#include "base/app_paths.h"
#include "platform/file_picker.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/support_fixture.h"
#include "support/test_main.h"
#include "support/zip_entry.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/exported_successfully_dialog.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/dialogs/support_mail_dialog.h"
#include "ui/widgets/link_paragraph.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/selectable_text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <QUrlQuery>

#include <zip.h>

using namespace Qt::StringLiterals;

namespace {
// Answers the save dialog with a prepared path (or cancels), without a window.
class AnsweringPicker : public FilePicker
{
public:
    std::optional<QString> answer;
    QStringList suggested;

    QCoro::Task<std::optional<QString>> pickFile(QStringList, QWidget *) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> pickSaveFile(QString suggestedPath, QStringList extensions,
                                                     QWidget *) override
    {
        suggested << suggestedPath << extensions;
        co_return answer;
    }
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}
} // namespace

class TestSupportMailDialog : public QObject
{
    Q_OBJECT

    SupportFixture _f;
    AnsweringPicker _picker;
    std::unique_ptr<QTemporaryDir> _files;
    QString _appLog;
    QString _sdkLog;
    // The names of the routes shown on top, in order.
    QStringList _shown;

    Navigator *navigator() const { return _f.navigator(); }

    SupportMailDialog *show(const QString &recipient = u"support@nordbank.example"_s)
    {
        auto *dialog =
            new SupportMailDialog(recipient, u"Nordbank Online: Support-Request"_s, _appLog, _sdkLog);
        [](Navigator *shownOn, SupportMailDialog *shown) -> QCoro::Task<void> {
            co_await shownOn->showDialog(shown);
        }(navigator(), dialog);
        return waitForTopRoute<SupportMailDialog>(navigator());
    }

    // Exports through the link with the picker answering `target`; gives the dialog over the mail dialog
    // that tells the outcome (an ExportedSuccessfullyDialog or the failure's KyvDialog), still open.
    KyvDialog *exportTo(SupportMailDialog *dialog, const std::optional<QString> &target)
    {
        _picker.answer = target;
        dialog->exportLink()->click();
        KyvDialog *told = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            told = qobject_cast<KyvDialog *>(navigator()->topRoute());
            return told && told != dialog && !told->isClosed();
        });
        return shown ? told : nullptr;
    }

    QStringList filesIn(const QString &directory) const
    {
        return QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        SupportFixture::initTestCase();
        FilePicker::install(&_picker);
    }
    void init()
    {
        QVERIFY(_f.init());
        _files = std::make_unique<QTemporaryDir>();
        QVERIFY(_files->isValid());
        _appLog = _files->filePath(u"kyv_app.log"_s);
        _sdkLog = _files->filePath(u"kyv_sdk.log"_s);
        writeFile(_appLog, "02012027_120000 [INFO] [HomePage] Started\n");
        writeFile(_sdkLog, "\nengine: login\nengine: transfer");
        _picker.suggested.clear();
        _shown.clear();
        connect(navigator(), &Navigator::routesChanged, this, [this] {
            if (Route *top = navigator()->topRoute())
                _shown << (top->findChild<LoadingAnimationWidget *>() ? u"loading"_s : top->objectName());
        });
    }
    void cleanup() { _f.cleanup(); }
    void cleanupTestCase()
    {
        FilePicker::install(nullptr);
        SupportFixture::cleanupTestCase();
    }

    // The texts of the dialog; Tab goes from the export link to the mail link to Confirm; each link is
    // named by its text for screen readers and Enter follows it.
    void keyboardAndTexts()
    {
        SupportMailDialog *dialog = show();
        QVERIFY(dialog);
        QCOMPARE(dialog->dialogOptions().widthFraction, 0.9);
        QCOMPARE(dialog->findChild<QLabel *>(u"supportMailDialogTitle"_s)->text(), u"Support"_s);
        const QLabel *proceed = dialog->findChild<QLabel *>(u"supportMailDialogProceed"_s);
        QCOMPARE(proceed->text(), u"To send a support request, please proceed as follows:"_s);
        // In bold, the others in the body style.
        QCOMPARE(proceed->font().weight(), QFont::Bold);
        QCOMPARE(QFontInfo(proceed->font()).weight(), int(QFont::Bold));
        QCOMPARE(dialog->findChild<QLabel *>(u"supportMailDialogStep3"_s)->font().weight(), QFont::Normal);
        QCOMPARE(dialog->exportLink()->accessibleName(), u"export"_s);
        QCOMPARE(dialog->exportLink()->accessibleDescription(),
                 u"Save the log data by clicking on the hyperlink export"_s);
        QCOMPARE(dialog->mailLink()->accessibleName(), u"support@nordbank.example"_s);
        QVERIFY(!dialog->exportLink()->linkRects().isEmpty());

        QTRY_VERIFY(dialog->exportLink()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(dialog->mailLink()->hasFocus());
        QTest::keyClick(dialog->mailLink(), Qt::Key_Return);
        QTRY_COMPARE(_f.links.size(), 1);
        QVERIFY(_f.links.first().startsWith(u"mailto:support@nordbank.example?subject="_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(dialog->confirmButton()->hasFocus());

        // Back to the export link, and Enter exports; the save dialog is cancelled.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTRY_VERIFY(dialog->exportLink()->hasFocus());
        QSignalSpy finished(dialog, &SupportMailDialog::exportFinished);
        _picker.answer.reset();
        QTest::keyClick(dialog->exportLink(), Qt::Key_Enter);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(_picker.suggested, (QStringList{SupportMailDialog::zipFilePath(), u"zip"_s}));
        QCOMPARE(navigator()->topRoute(), static_cast<Route *>(dialog));
        QVERIFY(!QFile::exists(SupportMailDialog::zipFilePath()));

        dialog->confirmButton()->click();
        QTRY_VERIFY(!navigator()->topRoute());
    }

    // The documents directory and the application's name without blanks followed by "Log.zip".
    void zipFilePath()
    {
        QCOMPARE(SupportMailDialog::zipFilePath(), AppPaths::documentsDirectory() + u"/OrvalisLog.zip"_s);
    }

    void mailtoLink_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("subject");
        QTest::newRow("plain") << u"support@nordbank.example"_s << u"Nordbank Online: Support-Request"_s;
        QTest::newRow("delimiters in the subject")
            << u"support@nordbank.example"_s << u"A & B = C? #1 + 100% %41 : Support-Request"_s;
        QTest::newRow("umlauts") << u"hilfe@bürgerportal.example"_s << u"Bürgerportal: Support-Anfrage"_s;
        QTest::newRow("a recipient that tries to add a header")
            << u"support@x.example?cc=all@x.example&"_s << u"Support-Request"_s;
    }

    // Each text comes back as it was given, and none can add a part of its own.
    void mailtoLink()
    {
        QFETCH(QString, recipient);
        QFETCH(QString, subject);
        const QString body = u"Please describe your problem: "_s;
        const QUrl link(SupportMailDialog::mailtoLink(recipient, subject, body), QUrl::StrictMode);
        QVERIFY(link.isValid());
        QCOMPARE(link.scheme(), u"mailto"_s);
        QCOMPARE(link.path(QUrl::FullyDecoded), recipient);
        const QUrlQuery query(link);
        QCOMPARE(query.queryItems(QUrl::FullyDecoded),
                 (QList<std::pair<QString, QString>>{{u"subject"_s, subject}, {u"body"_s, body}}));
    }

    // Both logs under their own names, deflated; the waiting animation while writing, then the path
    // (selectable and reachable by Tab); a second export replaces the file, and no other file is left.
    void exportWritesTheZip()
    {
        const QString target = _files->filePath(u"export/OrvalisLog.zip"_s);
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        SupportMailDialog *dialog = show();
        QVERIFY(dialog);
        KyvDialog *told = exportTo(dialog, target);
        auto *exported = qobject_cast<ExportedSuccessfullyDialog *>(told);
        QVERIFY(exported);
        QCOMPARE(exported->titleLabel()->text(), u"Exported successfully"_s);
        QCOMPARE(exported->zipFilePath(), target);
        QCOMPARE(exported->pathText()->text(), target);
        QVERIFY(exported->pathText()->editor()->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QVERIFY(exported->pathText()->editor()->focusPolicy() & Qt::TabFocus);
        QCOMPARE(exported->findChild<QLabel *>(u"exportedSuccessfullyDialogAttach"_s)->text(),
                 u"Please add this file to the attachment of your e-mail."_s);
        QCOMPARE(_shown.mid(_shown.indexOf(u"loading"_s)),
                 (QStringList{u"loading"_s, u"supportMailDialog"_s, u"exportedSuccessfullyDialog"_s}));

        QList<ZipEntry> entries = ZipEntry::read(target);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].name, u"kyv_app.log"_s);
        QCOMPARE(entries[0].content, readFile(_appLog));
        QCOMPARE(entries[0].method, quint16(ZIP_CM_DEFLATE));
        QCOMPARE(entries[1].name, u"kyv_sdk.log"_s);
        QCOMPARE(entries[1].content, readFile(_sdkLog));
        QCOMPARE(entries[1].method, quint16(ZIP_CM_DEFLATE));

        QSignalSpy finished(dialog, &SupportMailDialog::exportFinished);
        exported->confirmButton()->click();
        QTRY_COMPARE(finished.count(), 1);

        writeFile(_sdkLog, "\nengine: a later export");
        QVERIFY(qobject_cast<ExportedSuccessfullyDialog *>(exportTo(dialog, target)));
        entries = ZipEntry::read(target);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[1].content, QByteArray("\nengine: a later export"));
        QCOMPARE(filesIn(QFileInfo(target).path()), QStringList{u"OrvalisLog.zip"_s});
    }

    void exportFailure_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("the directory is a file") << u"directory"_s;
        QTest::newRow("an engine log that is gone") << u"source"_s;
        QTest::newRow("a directory in the zip file's place") << u"target"_s;
    }

    // The export-failed dialog names the path; the failure is logged with its stack trace; no partial
    // file is left and a zip from before stays as it was.
    void exportFailure()
    {
        QFETCH(QString, failure);
        const QString directory = _files->filePath(u"export"_s);
        QVERIFY(QDir().mkpath(directory));
        QString target = QDir(directory).filePath(u"OrvalisLog.zip"_s);
        QByteArray before;
        if (failure == u"directory"_s) {
            writeFile(QDir(directory).filePath(u"notADirectory"_s), "x");
            target = QDir(directory).filePath(u"notADirectory/OrvalisLog.zip"_s);
        } else if (failure == u"source"_s) {
            // A good zip first.
            SupportMailDialog *first = show();
            QVERIFY(first);
            auto *exported = qobject_cast<ExportedSuccessfullyDialog *>(exportTo(first, target));
            QVERIFY(exported);
            exported->confirmButton()->click();
            first->confirmButton()->click();
            QTRY_VERIFY(!navigator()->topRoute());
            before = readFile(target);
            QVERIFY(!before.isEmpty());
            QVERIFY(QFile::remove(_sdkLog));
        } else {
            QVERIFY(QDir().mkpath(QDir(target).filePath(u"kept"_s)));
        }
        const QStringList filesBefore = filesIn(directory);

        LogCapture log;
        SupportMailDialog *dialog = show();
        QVERIFY(dialog);
        KyvDialog *told = exportTo(dialog, target);
        QVERIFY(told);
        QVERIFY(!qobject_cast<ExportedSuccessfullyDialog *>(told));
        QCOMPARE(told->titleLabel()->text(), u"Export failed"_s);
        QCOMPARE(
            told->messageLabel()->text(),
            u"Please check if the following file is already opened in another application and close it if "
            u"so:\n"_s +
                target);
        const QString record = u"[SupportMailDialog] Unable to export ZIP file with logs: "_s;
        QVERIFY(log.records(u"ERROR"_s).value(0).startsWith(record));
        QVERIFY(log.hasStackTraceAfter(record));

        QCOMPARE(filesIn(directory), filesBefore);
        if (failure == u"source"_s)
            QCOMPARE(readFile(target), before);
        else if (failure == u"target"_s)
            QVERIFY(QDir(target).exists(u"kept"_s));

        QSignalSpy finished(dialog, &SupportMailDialog::exportFinished);
        told->okButton()->click();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(navigator()->topRoute(), static_cast<Route *>(dialog));
    }
};

KYV_TEST_MAIN(TestSupportMailDialog)
#include "test_support_mail_dialog.moc"
