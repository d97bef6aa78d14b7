// The upload field on a desktop: picking a file, the value's JSON, the views, and no metadata in pictures.

#include "ui/input_fields/input_field_host.h"

#include "base/app_paths.h"
#include "base/guarded_task.h"
#include "model/sdk/inputfields/upload_input_field.h"
#include "platform/file_picker.h"
#include "support/await_task.h"
#include "support/jpeg_samples.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/transaction/upload_picture_box.h"
#include "ui/widgets/transaction/upload_widget.h"
#include "utils/app_localizations.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <nlohmann/json.hpp>

#include <optional>

using namespace Qt::StringLiterals;

using namespace JpegSamples;

namespace {

// Answers the path it was given, without a dialog.
class FakeFilePicker : public FilePicker
{
public:
    // An unset value stands for a cancelled dialog. init() restores that state before each test,
    // so a test that wants a file chosen has to set this first.
    std::optional<QString> answer;
    // The extensions of the latest call. init() does not clear them, so they say something about a
    // test only once calls has risen in it.
    QStringList offered;
    int calls = 0;

    QCoro::Task<std::optional<QString>> pickFile(QStringList extensions, QWidget *) override
    {
        // Counting lets a test wait until a click has reached the picker even when the answer is
        // empty and the widget shows no change.
        ++calls;
        offered = extensions;
        // Hands out a copy, so answer stays set and attachingAPdf can still compare it with the
        // widget's file afterwards.
        co_return std::optional<QString>(answer);
    }
};

// Returns the path so that a call can serve directly as the picker's answer. A failed open or a
// short write gives a null string instead. The file is closed when the local QFile goes out of
// scope.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

struct Parsed
{
    QStringList keys;
    QString contentType;
    QByteArray bytes;
};

// The attachment's value read back: its keys in order, the content type and the decoded bytes.
Parsed parseValue(const QString &value)
{
    Parsed parsed;
    // ordered_json keeps the keys as they stand in the text. The plain json type would sort them,
    // and "contentType" would then come before "value" whatever the widget wrote. Invalid JSON or
    // a missing key throws.
    const auto json = nlohmann::ordered_json::parse(value.toStdString());
    for (auto it = json.begin(); it != json.end(); ++it)
        parsed.keys << QString::fromStdString(it.key());
    parsed.contentType = QString::fromStdString(json.at("contentType").get<std::string>());
    parsed.bytes = QByteArray::fromBase64(QByteArray::fromStdString(json.at("value").get<std::string>()));
    return parsed;
}

// Waits for the "File format not supported" dialog over the host and closes it.
void closeUnsupportedFormatDialog(InputFieldHost &host)
{
    QTRY_VERIFY(qobject_cast<KyvDialog *>(host.navigator()->topRoute()));
    auto *dialog = qobject_cast<KyvDialog *>(host.navigator()->topRoute());
    QCOMPARE(dialog->titleLabel()->text(), u"File format not supported"_s);
    QCOMPARE(
        dialog->messageLabel()->text(),
        u"The format of the selected file is not supported. Please choose another file (.pdf or .jpg)."_s);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!host.navigator()->topRoute());
    // The widget's wait for the dialog resumes from the event loop: let it finish before the host goes.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestUploadWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        // The expected labels, button texts and dialog messages are English, so the language is
        // fixed before a widget is built.
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        QVERIFY(_files.isValid());
        FilePicker::install(&_picker);
    }

    // The installed picker is a member of this object, so it is uninstalled before the object goes
    // and no pointer to it is left behind.
    void cleanupTestCase() { FilePicker::install(nullptr); }

    void init()
    {
        _picker.answer.reset();
        _picker.calls = 0;
    }

    // Units change at each power of 1024, and every size but zero has two decimals. 1023 therefore
    // stays in bytes, and 2500000 / 1048576 = 2.384 gives "2.38 MB".
    void fileSizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << u"0 B"_s;
        QTest::newRow("500 bytes") << qint64(500) << u"500.00 B"_s;
        QTest::newRow("just below a kilobyte") << qint64(1023) << u"1023.00 B"_s;
        QTest::newRow("one kilobyte") << qint64(1024) << u"1.00 KB"_s;
        QTest::newRow("1536 bytes") << qint64(1536) << u"1.50 KB"_s;
        QTest::newRow("one megabyte") << qint64(1024 * 1024) << u"1.00 MB"_s;
        QTest::newRow("2 500 000 bytes") << qint64(2500000) << u"2.38 MB"_s;
        QTest::newRow("one gigabyte") << qint64(1) * 1024 * 1024 * 1024 << u"1.00 GB"_s;
        // The first factor is a qint64 so that the whole product is computed in 64 bits; in int it
        // would overflow.
        QTest::newRow("five terabytes") << qint64(5) * 1024 * 1024 * 1024 * 1024 << u"5.00 TB"_s;
    }

    void fileSizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(UploadWidget::formatFileSize(bytes), text);
    }

    void promptOffersOnlyTheFilePicker()
    {
        InputFieldHost host;
        auto *widget = qobject_cast<UploadWidget *>(
            host.add(fieldFrom(R"({"type": "upload", "label": "Your ID card", "optional": false})")));
        QVERIFY(host.show());
        QCOMPARE(widget->view(), UploadWidget::View::Prompt);
        QCOMPARE(widget->findChild<QLabel *>(u"label"_s)->text(), u"Your ID card"_s);
        const QList<KyvButton *> buttons = widget->findChildren<KyvButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), u"Choose file"_s);
        QCOMPARE(buttons.first()->iconAsset(), u"assets/icons/attach_file.svg"_s);
        QVERIFY(!widget->isFocusable());
        QVERIFY(!widget->isConfirmable());

        // Cancelling the picker changes nothing.
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        QTRY_COMPARE(_picker.calls, 1);
        QCOMPARE(_picker.offered, (QStringList{u"jpg"_s, u"jpeg"_s, u"pdf"_s}));
        QTest::qWait(20);
        QCOMPARE(widget->view(), UploadWidget::View::Prompt);
        QCOMPARE(host.changes, 0);
    }

    void attachingAPdf()
    {
        QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n");
        // Fills the file with varying digits. A step adds at most three characters and may
        // overshoot by two, so the size is then cut to exactly 2500000, the number behind the
        // "2.38 MB" below.
        while (pdf.size() < 2500000)
            pdf += QByteArray::number(pdf.size() % 977);
        pdf.truncate(2500000);
        _picker.answer = writeFile(_files.filePath(u"report.pdf"_s), pdf);
        QVERIFY(!_picker.answer->isEmpty());
        LogCapture log;
        InputFieldHost host;
        auto field =
            fieldFrom<UploadInputField>(R"({"type": "upload", "label": "Contract", "optional": false})");
        auto *widget = qobject_cast<UploadWidget *>(host.add(field));
        QVERIFY(host.show());
        QTest::mouseClick(widget->findChild<KyvButton *>(u"chooseFileButton"_s), Qt::LeftButton);
        QTRY_COMPARE(widget->view(), UploadWidget::View::File);

        // Compares the whole string, which fixes the key order, the absence of spaces and the
        // base64 form, not just the parsed content.
        const QString expected = QStringLiteral(R"({"contentType":"pdf","value":")") +
                                 QString::fromLatin1(pdf.toBase64()) + u"\"}"_s;
        QCOMPARE(*field->value, expected);
        QCOMPARE(host.changes, 1);
        QVERIFY(widget->isConfirmable());
        QCOMPARE(widget->findChild<QLabel *>(u"fileUploadTitle"_s)->text(), u"File-Upload"_s);
        QCOMPARE(widget->findChild<QLabel *>(u"fileName"_s)->text(), u"report.pdf"_s);
        QCOMPARE(widget->findChild<QLabel *>(u"fileSize"_s)->text(), u"2.38 MB"_s);
        QCOMPARE(widget->file(), _picker.answer);
        // The first 40 base64 characters stand for the first 30 bytes of the file, enough to
        // notice its content in the log. The capture has to exist before the click.
        QVERIFY(!log.text().contains(QString::fromLatin1(pdf.toBase64().left(40))));

        // Deleting brings the prompt back and the field is not confirmable again.
        QTest::mouseClick(widget->findChild<KyvIconButton *>(u"deleteUploadButton"_s), Qt::LeftButton);
        // Deleting leaves an empty string, not an unset value, so code that reads the field has to
        // treat both as no attachment.
        QCOMPARE(field->value, std::optional<QString>(QString()));
        QCOMPARE(widget->view(), UploadWidget::View::Prompt);
        QVERIFY(!widget->isConfirmable());
        QCOMPARE(host.changes, 2);
        // A PDF is attached from where it lies, so deleting the attachment must not delete the
        // user's own file.
        QVERIFY(QFile::exists(_files.filePath(u"report.pdf"_s)));
    }

    // Camera pictures carry their maker, place and orientation in EXIF; none of it may leave the device.
    void attachingAJpegDropsItsMetadata()
    {
        // Wider than high, so that a turn by 90 degrees can be seen in the size: 64 x 32 has to
        // arrive as 32 x 64.
        const QByteArray original = jpegWithExif({64, 32});
        // The input is checked first. If the EXIF segment were missing or unreadable, the later
        // checks for its absence would pass without proving anything.
        QVERIFY(original.contains("Exif"));
        QVERIFY(segmentMarkers(original).contains(0xE1));
        QImageReader probe(writeFile(_files.filePath(u"probe.jpg"_s), original));
        QCOMPARE(probe.transformation(), QImageIOHandler::TransformationRotate90);
        const QString path = writeFile(_files.filePath(u"photo.jpg"_s), original);
        _picker.answer = path;

        InputFieldHost host;
        auto field =
            fieldFrom<UploadInputField>(R"({"type": "upload", "label": "Photo", "optional": false})");
        auto *widget = qobject_cast<UploadWidget *>(host.add(field));
        QVERIFY(host.show());
        awaitTask(widget->chooseFile());
        QCOMPARE(widget->view(), UploadWidget::View::Picture);
        QCOMPARE(host.changes, 1);

        const Parsed value = parseValue(*field->value);
        QCOMPARE(value.keys, (QStringList{u"contentType"_s, u"value"_s}));
        QCOMPARE(value.contentType, u"jpg"_s);
        QVERIFY(value.bytes.startsWith("\xFF\xD8"));
        QVERIFY(!value.bytes.contains("Exif"));
        QVERIFY(!value.bytes.contains("SpyCam"));
        // Markers 0xE1 to 0xEF are APP1 to APP15, where metadata is kept. APP0 (0xE0) is allowed,
        // since it holds the plain JFIF header.
        for (const int marker : segmentMarkers(value.bytes))
            QVERIFY2(marker < 0xE1 || marker > 0xEF, qPrintable(QString::number(marker, 16)));
        // The turn went into the pixels.
        const QImage sent = QImage::fromData(value.bytes, "JPEG");
        QCOMPARE(sent.size(), QSize(32, 64));

        // The sent bytes are the copy in the temporary directory; the picked file is untouched.
        const QString copy = *widget->file();
        QCOMPARE(QFileInfo(copy).absolutePath(),
                 QFileInfo(AppPaths::temporaryDirectory()).absoluteFilePath());
        QVERIFY(QRegularExpression(u"^kyv_img_\\d+\\.jpg$"_s).match(QFileInfo(copy).fileName()).hasMatch());
        QFile copyFile(copy);
        QVERIFY(copyFile.open(QIODevice::ReadOnly));
        QCOMPARE(copyFile.readAll(), value.bytes);
        // Closed before the delete button is clicked below, because Windows can refuse to remove a
        // file that is still open.
        copyFile.close();
        QFile originalFile(path);
        QVERIFY(originalFile.open(QIODevice::ReadOnly));
        QCOMPARE(originalFile.readAll(), original);

        auto *box = widget->findChild<UploadPictureBox *>();
        QVERIFY(box);
        QCOMPARE(box->height(), qRound(host.window().width() * 0.7));
        QCOMPARE(box->picture().size(), QSize(32, 64));
        QCOMPARE(widget->findChild<QLabel *>(u"pictureUploadTitle"_s)->text(), u"Picture-Upload"_s);
        QCOMPARE(widget->findChild<QLabel *>(u"fileSize"_s)->text(),
                 UploadWidget::formatFileSize(value.bytes.size()));

        // Deleting removes the copy too.
        QTest::mouseClick(widget->findChild<KyvIconButton *>(u"deleteUploadButton"_s), Qt::LeftButton);
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!widget->isConfirmable());
    }

    // Begins like a JPEG file, but the picture is broken.
    void aPictureThatCannotBeDecodedAttachesNothing()
    {
        _picker.answer = writeFile(_files.filePath(u"broken.jpg"_s),
                                   QByteArrayLiteral("\xFF\xD8\xFF") + QByteArray(3000, 'x'));
        LogCapture log;
        InputFieldHost host;
        auto field = fieldFrom<UploadInputField>(R"({"type": "upload", "label": "Photo"})");
        auto *widget = qobject_cast<UploadWidget *>(host.add(field));
        QVERIFY(host.show());
        awaitTask(widget->chooseFile());
        QCOMPARE(widget->view(), UploadWidget::View::Prompt);
        QVERIFY(!field->value || field->value->isEmpty());
        QCOMPARE(host.changes, 0);
        QCOMPARE(
            log.records(u"ERROR"_s),
            QStringList{u"[UploadWidget] Unable to attach the chosen file: the picture cannot be decoded"_s});
        closeUnsupportedFormatDialog(host);
    }

    void replacingAPictureRemovesItsCopy()
    {
        // Begins with a picture because that is the case in which the widget owns a temporary
        // copy. Choosing a PDF next must switch the view and remove that copy without a click on
        // delete.
        _picker.answer = writeFile(_files.filePath(u"first.jpg"_s), jpegWithExif({16, 16}));
        InputFieldHost host;
        auto field = fieldFrom<UploadInputField>(R"({"type": "upload", "label": "Photo"})");
        auto *widget = qobject_cast<UploadWidget *>(host.add(field));
        awaitTask(widget->chooseFile());
        const QString firstCopy = *widget->file();
        QVERIFY(QFile::exists(firstCopy));
        QTest::qWait(2); // a new millisecond for the next copy's name
        _picker.answer = writeFile(_files.filePath(u"second.pdf"_s), QByteArrayLiteral("%PDF-1.7"));
        awaitTask(widget->chooseFile());
        QCOMPARE(widget->view(), UploadWidget::View::File);
        QVERIFY(!QFile::exists(firstCopy));
        QCOMPARE(parseValue(*field->value).bytes, QByteArrayLiteral("%PDF-1.7"));
        QCOMPARE(widget->findChild<QLabel *>(u"fileSize"_s)->text(), u"8.00 B"_s);
    }

    // The field goes while the copy of its picture is being made: the copy does not stay behind.
    void aCopyMadeForAFieldThatIsGoneIsRemoved()
    {
        _picker.answer = writeFile(_files.filePath(u"late.jpg"_s), jpegWithExif({64, 64}));
        const QDir temporary(AppPaths::temporaryDirectory());
        const QStringList copiesBefore = temporary.entryList({u"kyv_img_*"_s}, QDir::Files);
        bool ended = false;
        std::optional<QCoro::Task<void>> choosing;
        // The copy is made only once the field is gone: until then the pool's one thread is taken.
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        QSemaphore taken;
        pool->start([&taken] { taken.acquire(); });
        {
            InputFieldHost host;
            auto *widget = qobject_cast<UploadWidget *>(
                host.add(fieldFrom<UploadInputField>(R"({"type": "upload", "label": "Photo"})")));
            // The copy is made in the background; the widget goes with the host before it is done.
            choosing = [](GuardedTask<void> task, bool &gone) -> QCoro::Task<void> {
                try {
                    co_await std::move(task);
                } catch (const ObjectGone &) {
                    gone = true;
                }
            }(widget->chooseFile(), ended);
            QCOMPARE(_picker.calls, 1);
        }
        taken.release();
        QTRY_VERIFY(ended);
        pool->setMaxThreadCount(threads);
        QCOMPARE(temporary.entryList({u"kyv_img_*"_s}, QDir::Files), copiesBefore);
    }

    // A JPEG is a JPEG and a PDF a PDF, whatever the letter case of the extension; the value names them
    // "jpg" and "pdf".
    void extensionsInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<int>("view");
        const int picture = int(UploadWidget::View::Picture);
        const int file = int(UploadWidget::View::File);
        QTest::newRow("jpg") << u"photo.jpg"_s << u"jpg"_s << picture;
        QTest::newRow("JPG") << u"scan.JPG"_s << u"jpg"_s << picture;
        QTest::newRow("jpeg") << u"photo.jpeg"_s << u"jpg"_s << picture;
        QTest::newRow("JPEG") << u"photo.JPEG"_s << u"jpg"_s << picture;
        QTest::newRow("Jpeg") << u"photo.Jpeg"_s << u"jpg"_s << picture;
        QTest::newRow("PDF") << u"Report.PDF"_s << u"pdf"_s << file;
        QTest::newRow("Pdf") << u"report.Pdf"_s << u"pdf"_s << file;
    }

    void extensionsInAnyLetterCase()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, contentType);
        QFETCH(int, view);
        const QByteArray content =
            contentType == u"pdf"_s ? QByteArrayLiteral("%PDF-1.7\n%%EOF\n") : jpegWithExif({16, 8});
        _picker.answer = writeFile(_files.filePath(fileName), content);
        InputFieldHost host;
        auto field = fieldFrom<UploadInputField>(R"({"type": "upload", "label": "Document"})");
        auto *widget = qobject_cast<UploadWidget *>(host.add(field));
        awaitTask(widget->chooseFile());
        QCOMPARE(int(widget->view()), view);
        QCOMPARE(host.changes, 1);
        const Parsed value = parseValue(*field->value);
        QCOMPARE(value.contentType, contentType);
        if (contentType == u"pdf"_s) {
            QCOMPARE(value.bytes, content);
            QCOMPARE(widget->findChild<QLabel *>(u"fileName"_s)->text(), fileName);
        } else {
            QVERIFY(!value.bytes.contains("Exif"));
            QCOMPARE(QImage::fromData(value.bytes, "JPEG").size(), QSize(8, 16));
        }
    }

    // A file that is not what the client can send is refused with the dialog, and what was attached
    // before stays attached.
    void unsupportedFileIsRefusedWithADialog_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("logged");
        const QString otherType = u"the file is neither a PDF nor a JPEG file"_s;
        const QString mismatch = u"the content does not match the file's extension"_s;
        const QByteArray text = QByteArrayLiteral("not a supported file, private content");
        QTest::newRow("other extension") << u"scan.png"_s << text << otherType;
        QTest::newRow("no extension") << u"scan"_s << text << otherType;
        QTest::newRow("jpg ending the name only") << u"scan.jpg.txt"_s << jpegWithExif({8, 8}) << otherType;
        QTest::newRow("pdf named jpg") << u"photo.jpg"_s << QByteArrayLiteral("%PDF-1.7\n") << mismatch;
        QTest::newRow("jpeg named pdf") << u"report.pdf"_s << jpegWithExif({8, 8}) << mismatch;
        QTest::newRow("text named pdf") << u"report.PDF"_s << text << mismatch;
        QTest::newRow("text named jpeg") << u"photo.JPEG"_s << text << mismatch;
        QTest::newRow("empty pdf") << u"empty.pdf"_s << QByteArray() << mismatch;
        QTest::newRow("cut pdf signature") << u"short.pdf"_s << QByteArrayLiteral("%PDF") << mismatch;
        QTest::newRow("two JPEG bytes") << u"short.jpg"_s << QByteArrayLiteral("\xFF\xD8") << mismatch;
    }

    void unsupportedFileIsRefusedWithADialog()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, logged);
        const QByteArray earlier = QByteArrayLiteral("%PDF-1.4\nthe earlier contract\n");
        _picker.answer = writeFile(_files.filePath(u"contract.pdf"_s), earlier);
        InputFieldHost host;
        auto field = fieldFrom<UploadInputField>(
            R"({"type": "upload", "name": "idCard", "label": "ID", "optional": false})");
        auto *widget = qobject_cast<UploadWidget *>(host.add(field));
        QVERIFY(host.show());
        awaitTask(widget->chooseFile());
        QCOMPARE(widget->view(), UploadWidget::View::File);
        const QString attached = *field->value;

        QDir().mkpath(_files.filePath(u"refused"_s));
        _picker.answer = writeFile(_files.filePath(u"refused/"_s + fileName), content);
        QVERIFY(!_picker.answer->isEmpty());
        LogCapture log;
        awaitTask(widget->chooseFile());
        QCOMPARE(widget->view(), UploadWidget::View::File);
        QCOMPARE(field->value, std::optional<QString>(attached));
        QCOMPARE(widget->findChild<QLabel *>(u"fileName"_s)->text(), u"contract.pdf"_s);
        QVERIFY(widget->isConfirmable());
        QCOMPARE(host.changes, 1);
        QCOMPARE(log.records(u"ERROR"_s),
                 QStringList{u"[UploadWidget] Unable to attach the chosen file: "_s + logged});
        if (!content.isEmpty())
            QVERIFY(!log.text().contains(QString::fromLatin1(content.toBase64().left(12))));
        QVERIFY(!log.text().contains(fileName));
        closeUnsupportedFormatDialog(host);
    }

    // A value of a content type the client does not send (from an earlier widget) is cleared at once.
    void unsupportedValueIsClearedWithADialog_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("other content type")
            << QStringLiteral(R"({"contentType":"png","value":"cHJpdmF0ZSBjb250ZW50"})");
        QTest::newRow("capital content type")
            << QStringLiteral(R"({"contentType":"JPG","value":"cHJpdmF0ZSBjb250ZW50"})");
        QTest::newRow("no content type") << QStringLiteral(R"({"value":"cHJpdmF0ZSBjb250ZW50"})");
        QTest::newRow("not JSON") << u"private content"_s;
    }

    void unsupportedValueIsClearedWithADialog()
    {
        QFETCH(QString, value);
        LogCapture log;
        InputFieldHost host;
        auto field = fieldFrom<UploadInputField>(
            R"({"type": "upload", "name": "idCard", "label": "ID", "optional": false})");
        field->value = value;
        auto *widget = qobject_cast<UploadWidget *>(host.add(field));
        QVERIFY(host.show());
        QCOMPARE(widget->view(), UploadWidget::View::Prompt);
        QCOMPARE(field->value, std::optional<QString>(QString()));
        QVERIFY(!widget->isConfirmable());
        // Cleared while the widget is built, before the host listens; the host reads the field itself.
        QCOMPARE(host.changes, 0);
        const QStringList errors = log.records(u"ERROR"_s);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(u"[UploadWidget] Unsupported file format in: idCard"_s));
        QVERIFY(!log.text().contains(u"cHJpdmF0ZSBjb250ZW50"_s));
        QVERIFY(!log.text().contains(u"private content"_s));
        closeUnsupportedFormatDialog(host);
    }

    void valueFromAnEarlierWidgetIsShown()
    {
        InputFieldHost host;
        auto field = fieldFrom<UploadInputField>(R"({"type": "upload", "label": "Contract"})");
        field->value = QStringLiteral(R"({"contentType":"pdf","value":")") +
                       QString::fromLatin1(QByteArray(1536, 'a').toBase64()) + u"\"}"_s;
        auto *widget = qobject_cast<UploadWidget *>(host.add(field));
        QCOMPARE(widget->view(), UploadWidget::View::File);
        // The size is that of the decoded bytes. Their 1536 take 2048 base64 characters, which
        // would read "2.00 KB" if the text were measured.
        QCOMPARE(widget->findChild<QLabel *>(u"fileSize"_s)->text(), u"1.50 KB"_s);
        QCOMPARE(host.changes, 0);
    }

private:
    // Holds the files the tests pick and removes them when the test object is destroyed. Tests use
    // different file names, so they do not overwrite each other's files.
    QTemporaryDir _files;
    FakeFilePicker _picker;
};

KYV_TEST_MAIN(TestUploadWidget)
#include "test_upload_widget.moc"
