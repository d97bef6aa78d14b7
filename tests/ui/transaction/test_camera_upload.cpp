// The upload field on phones: the camera screen, the picture preview, and the confirmed picture attached
// without its metadata; leaving the camera in any other way leaves the field as it was.

#include "ui/input_fields/input_field_host.h"

#include "model/sdk/inputfields/upload_input_field.h"
#include "platform/kyv_client.h"
#include "support/fake_camera.h"
#include "support/jpeg_samples.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/camera_screen.h"
#include "ui/screens/transaction/image_preview.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/title_bar.h"
#include "ui/widgets/transaction/upload_widget.h"
#include "utils/app_localizations.h"

#include <QLabel>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace JpegSamples;
using P = KyvClient::Platform;
using Outcome = Camera::Picture::Outcome;

Q_DECLARE_METATYPE(KyvClient::Platform)

namespace {
QByteArray attachedBytes(const QString &value)
{
    const auto json = nlohmann::ordered_json::parse(value.toStdString());
    return QByteArray::fromBase64(QByteArray::fromStdString(json.at("value").get<std::string>()));
}

QString contentTypeOf(const QString &value)
{
    return QString::fromStdString(nlohmann::ordered_json::parse(value.toStdString()).at("contentType"));
}

template <typename T>
T *topRoute(InputFieldHost &host)
{
    return qobject_cast<T *>(host.navigator()->topRoute());
}

const QString earlierValue = u"{\"contentType\":\"pdf\",\"value\":\"JVBERi0xLjQ=\"}"_s;
} // namespace

class TestCameraUpload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        Camera::install(&_camera);
    }

    void cleanupTestCase() { Camera::install(nullptr); }

    void init()
    {
        _camera = FakeCamera();
        KyvClient::simulatePlatformForTesting(P::Android);
    }

    void cleanup() { KyvClient::simulatePlatformForTesting(std::nullopt); }

    void promptButtons_data()
    {
        QTest::addColumn<P>("platform");
        QTest::addColumn<QStringList>("buttons");
        const QStringList both{u"Choose file"_s, u"Take picture"_s};
        QTest::newRow("Android") << P::Android << both;
        QTest::newRow("iOS") << P::IOS << both;
        QTest::newRow("Linux") << P::Linux << QStringList{u"Choose file"_s};
        QTest::newRow("Windows") << P::Windows << QStringList{u"Choose file"_s};
    }

    // Phones offer the camera beside the file picker, eight parts each with one part between them.
    void promptButtons()
    {
        QFETCH(P, platform);
        QFETCH(QStringList, buttons);
        KyvClient::simulatePlatformForTesting(platform);
        InputFieldHost host;
        auto *widget = host.add(fieldFrom(R"({"type": "upload", "label": "Your ID card"})"));
        QVERIFY(host.show());
        QStringList texts;
        for (KyvButton *button : widget->findChildren<KyvButton *>())
            texts << button->text().trimmed();
        QCOMPARE(texts, buttons);
        if (auto *take = widget->findChild<KyvButton *>(u"takePictureButton"_s)) {
            QCOMPARE(take->iconAsset(), u"assets/icons/take_picture.svg"_s);
            auto *choose = widget->findChild<KyvButton *>(u"chooseFileButton"_s);
            QCOMPARE(take->width(), choose->width());
            QVERIFY(take->x() > choose->x() + choose->width());
            QVERIFY(take->focusPolicy() & Qt::TabFocus);
        }
    }

    // The camera's picture carries EXIF (maker, a quarter turn); the attached one has none and decodes,
    // turned as the metadata said. The camera is released when its screen closes.
    void takenPictureIsAttachedWithoutMetadata()
    {
        const QByteArray original = jpegWithExif({48, 24});
        QVERIFY(segmentMarkers(original).contains(0xE1));
        _camera.pictures = {FakeCamera::picture(original)};
        const LogCapture log;
        InputFieldHost host;
        auto field =
            fieldFrom<UploadInputField>(R"({"type": "upload", "label": "Photo", "optional": false})");
        auto *widget = qobject_cast<UploadWidget *>(host.add(field));
        QVERIFY(host.show());

        QTest::mouseClick(widget->findChild<KyvButton *>(u"takePictureButton"_s), Qt::LeftButton);
        QTRY_VERIFY(topRoute<CameraScreen>(host));
        CameraScreen *camera = topRoute<CameraScreen>(host);
        QCOMPARE(camera->frame()->titleBar()->title(), u"Take picture"_s);
        QTRY_VERIFY(camera->isCameraReady());
        QCOMPARE(_camera.opened, 1);
        QCOMPARE(_camera.previewArea.data(), camera->previewArea());
        KyvButton *capture = camera->captureButton();
        QTRY_VERIFY(capture->isVisible());
        QCOMPARE(capture->size(), QSize(80, 80));
        QVERIFY(!capture->accessibleName().isEmpty());

        QTest::mouseClick(capture, Qt::LeftButton);
        QTRY_VERIFY(topRoute<ImagePreview>(host));
        ImagePreview *preview = topRoute<ImagePreview>(host);
        QCOMPARE(preview->frame()->titleBar()->title(), u"Foto bestätigen?"_s);
        QCOMPARE(preview->frame()->titleBar()->leading(), TitleBar::Leading::None);
        QTRY_VERIFY(!preview->pictureLabel()->pixmap().isNull());
        QCOMPARE(preview->pictureLabel()->pixmap().deviceIndependentSize().width(), qreal(preview->width()));
        QCOMPARE(preview->cancelButton()->text().trimmed(), u"Cancel"_s);
        QCOMPARE(preview->confirmButton()->text().trimmed(), u"Confirm"_s);

        QTest::mouseClick(preview->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(widget->view(), UploadWidget::View::Picture);
        QVERIFY(!host.navigator()->topRoute());
        QCOMPARE(_camera.released, 1);
        QCOMPARE(host.changes, 1);

        QCOMPARE(contentTypeOf(*field->value), u"jpg"_s);
        const QByteArray stored = attachedBytes(*field->value);
        QVERIFY(stored.startsWith("\xFF\xD8"));
        QVERIFY(!stored.contains("Exif"));
        QVERIFY(!stored.contains("SpyCam"));
        for (const int marker : segmentMarkers(stored))
            QVERIFY2(marker < 0xE1 || marker > 0xEF, qPrintable(QString::number(marker, 16)));
        const QImage decoded = QImage::fromData(stored, "JPEG");
        QCOMPARE(decoded.size(), QSize(24, 48));
        QVERIFY(widget->isConfirmable());
        // The picture never reaches the log.
        QVERIFY(!log.text().contains(QString::fromLatin1(stored.toBase64().left(40))));
        QVERIFY(!log.text().contains(QString::fromLatin1(original.toBase64().left(40))));
    }

    // Cancel in the preview returns to the live camera; only the picture confirmed afterwards is attached.
    void retakingAttachesOnlyTheConfirmedPicture()
    {
        _camera.pictures = {FakeCamera::picture(jpegWithExif({40, 20})),
                            FakeCamera::picture(jpegWithExif({30, 10}))};
        InputFieldHost host;
        auto field = fieldFrom<UploadInputField>(R"({"type": "upload", "label": "Photo"})");
        auto *widget = qobject_cast<UploadWidget *>(host.add(field));
        QVERIFY(host.show());
        QTest::mouseClick(widget->findChild<KyvButton *>(u"takePictureButton"_s), Qt::LeftButton);
        QTRY_VERIFY(topRoute<CameraScreen>(host) && topRoute<CameraScreen>(host)->isCameraReady());
        CameraScreen *camera = topRoute<CameraScreen>(host);

        QTest::mouseClick(camera->captureButton(), Qt::LeftButton);
        QTRY_VERIFY(topRoute<ImagePreview>(host));
        QTest::mouseClick(topRoute<ImagePreview>(host)->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(topRoute<CameraScreen>(host), camera);
        QTRY_VERIFY(!camera->isTakingPicture());
        QCOMPARE(host.changes, 0);

        QTest::mouseClick(camera->captureButton(), Qt::LeftButton);
        QTRY_VERIFY(topRoute<ImagePreview>(host));
        QTest::mouseClick(topRoute<ImagePreview>(host)->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(widget->view(), UploadWidget::View::Picture);
        QCOMPARE(_camera.taken, 2);
        QCOMPARE(QImage::fromData(attachedBytes(*field->value)).size(), QSize(10, 30));
        QCOMPARE(host.changes, 1);
    }

    void leavingWithoutAPicture_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("no camera") << false << int(Outcome::Failed) << QByteArray() << QString();
        QTest::newRow("taking cancelled") << true << int(Outcome::Cancelled) << QByteArray() << QString();
        QTest::newRow("camera fails")
            << true << int(Outcome::Failed) << QByteArray() << u"The camera could not take a picture"_s;
        QTest::newRow("picture does not decode") << true << int(Outcome::Taken) << QByteArray(3000, 'x')
                                                 << u"The picture from the camera cannot be decoded"_s;
    }

    // No camera, a cancelled or failed picture, or one that does not decode: no preview, the camera screen
    // stays until the back action, and the field keeps the attachment it had.
    void leavingWithoutAPicture()
    {
        QFETCH(bool, available);
        QFETCH(int, outcome);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        _camera.available = available;
        _camera.pictures = {Camera::Picture{Outcome(outcome), bytes}};
        const LogCapture log;
        InputFieldHost host;
        auto field = fieldFrom<UploadInputField>(R"({"type": "upload", "label": "Photo"})");
        field->value = earlierValue;
        auto *widget = qobject_cast<UploadWidget *>(host.add(field));
        QVERIFY(host.show());
        // The earlier attachment shows as a file; the camera opens from the prompt only, so open it here.
        QCOMPARE(widget->view(), UploadWidget::View::File);
        auto opening = qobject_cast<UploadWidget *>(widget)->openCamera();
        QTRY_VERIFY(topRoute<CameraScreen>(host));
        CameraScreen *camera = topRoute<CameraScreen>(host);
        QTRY_COMPARE(_camera.opened, 1);
        if (available) {
            QTRY_VERIFY(camera->captureButton()->isVisible());
            QTest::mouseClick(camera->captureButton(), Qt::LeftButton);
            QTRY_COMPARE(_camera.taken, 1);
            if (!error.isEmpty())
                QTRY_VERIFY(log.records(u"ERROR"_s).contains(u"[_CameraScreenState] "_s + error));
        } else {
            QTRY_VERIFY(log.text().contains(u"No camera to take a picture with"_s));
            QVERIFY(!camera->isCameraReady());
            QVERIFY(!camera->captureButton()->isVisible());
        }
        QCOMPARE(topRoute<CameraScreen>(host), camera);

        QVERIFY(host.navigator()->back());
        QTRY_VERIFY(!host.navigator()->topRoute());
        QCOMPARE(field->value, std::optional<QString>(earlierValue));
        QCOMPARE(widget->view(), UploadWidget::View::File);
        QCOMPARE(host.changes, 0);
        QCOMPARE(_camera.released, 1);
        QVERIFY(!log.text().contains(QString::fromLatin1(bytes.toBase64().left(20))) || bytes.isEmpty());
    }

    // A picture already on its way is not taken twice.
    void aSecondTapWhileTakingIsIgnored()
    {
        _camera.pictures = {FakeCamera::picture(jpegWithExif({8, 8}))};
        InputFieldHost host;
        QVERIFY(host.show());
        auto *screen = new CameraScreen(false, QColor(0xFF0277A6));
        auto pushing = host.navigator()->push(screen);
        QTRY_VERIFY(screen->isCameraReady());
        auto first = screen->_takePicture();
        auto second = screen->_takePicture();
        QTRY_VERIFY(topRoute<ImagePreview>(host));
        QCOMPARE(_camera.taken, 1);
        host.navigator()->popUntilRoot();
        QTRY_VERIFY(!host.navigator()->topRoute());
        // Every step that awaited a screen ends before the test does.
        QTRY_VERIFY(pushing.isReady() && first.isReady() && second.isReady());
    }

    // In the background the camera is released and the screen cannot take a picture; back in front it
    // opens again. A screen closed meanwhile releases nothing twice.
    void cameraIsReleasedInTheBackground()
    {
        InputFieldHost host;
        QVERIFY(host.show());
        auto *screen = new CameraScreen(false, QColor(0xFF0277A6));
        auto pushing = host.navigator()->push(screen);
        QTRY_VERIFY(screen->isCameraReady());
        const int opened = _camera.opened;
        const int released = _camera.released;
        AppLifecycle::current().setState(AppLifecycle::State::Inactive);
        QVERIFY(screen->isCameraReady());
        AppLifecycle::current().setState(AppLifecycle::State::Paused);
        QCOMPARE(_camera.released, released + 1);
        QVERIFY(!screen->isCameraReady());
        QVERIFY(!screen->captureButton()->isVisible());
        AppLifecycle::current().setState(AppLifecycle::State::Resumed);
        QTRY_VERIFY(screen->isCameraReady());
        QCOMPARE(_camera.opened, opened + 1);
        QVERIFY(screen->captureButton()->isVisible());

        AppLifecycle::current().setState(AppLifecycle::State::Paused);
        host.navigator()->popUntilRoot();
        QTRY_VERIFY(pushing.isReady());
        AppLifecycle::current().setState(AppLifecycle::State::Resumed);
        QCOMPARE(_camera.released, released + 2);
        QCOMPARE(_camera.opened, opened + 1);
    }

private:
    FakeCamera _camera;
};

KYV_TEST_MAIN(TestCameraUpload)
#include "test_camera_upload.moc"
