#include "camera_scenes.h"

#include "model/client_customization.h"
#include "model/sdk/inputfields/input_field.h"
#include "platform/camera.h"
#include "platform/kyv_client.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/back_to_application.h"
#include "ui/screens/transaction/camera_screen.h"
#include "ui/screens/transaction/image_preview.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QSize phoneSize(412, 915);

// A camera that opens at once and draws nothing into its preview, as a phone's camera does before its
// first frame arrives.
class QuietCamera : public Camera
{
public:
    bool isAvailable() const override { return true; }
    QCoro::Task<bool> open(QWidget *) override { co_return true; }
    QCoro::Task<Picture> takePicture() override { co_return Picture{}; }
    void release() override {}
};

QuietCamera &quietCamera()
{
    static QuietCamera camera;
    return camera;
}

// A photo-like picture in portrait, as a phone takes it: sky, a hill and a sun.
QByteArray photo()
{
    QImage image(900, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 1200);
    sky.setColorAt(0, QColor(0x4A90C8));
    sky.setColorAt(1, QColor(0xCFE6F5));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF6D365));
    painter.drawEllipse(QPoint(650, 300), 110, 110);
    painter.setBrush(QColor(0x5B8C51));
    painter.drawEllipse(QRect(-300, 800, 1500, 900));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return jpeg;
}

QColor baseColor()
{
    return KyvColors::color(KyvColors::accentBlue);
}

void onPhone()
{
    KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
}

void backToDesktop(MainWindow &w)
{
    w.navigator()->popUntilRoot();
    Camera::install(nullptr);
    KyvClient::simulatePlatformForTesting(std::nullopt);
}

} // namespace

QList<GalleryScene> cameraScenes()
{
    return {
        {u"phone_upload_prompt"_s,
         [](MainWindow &w, bool dark) {
             onPhone();
             auto *frame = new PageFrame(u"Upload"_s, dark);
             auto *content = new QWidget;
             auto *layout = new QVBoxLayout(content);
             layout->addWidget(InputFieldWidget::fromInputField(
                 InputField::fromMaps(
                     InputField::Json::parse(
                         R"([{"type": "upload", "label": "Copy of your ID card", "optional": false}])"))
                     .first(),
                 ClientCustomization::dummyClientCustomization()));
             layout->addStretch(1);
             frame->setScrollableContent(content);
             w.setRootWidget(frame);
         },
         backToDesktop, phoneSize},
        {u"phone_camera_screen"_s,
         [](MainWindow &w, bool dark) {
             onPhone();
             Camera::install(&quietCamera());
             w.setRootWidget(new QWidget);
             w.navigator()->push(new CameraScreen(dark, baseColor()));
         },
         backToDesktop, phoneSize},
        {u"phone_image_preview"_s,
         [](MainWindow &w, bool dark) {
             onPhone();
             w.setRootWidget(new QWidget);
             w.navigator()->push(new ImagePreview(photo(), dark, baseColor()));
         },
         backToDesktop, phoneSize},
        {u"phone_back_to_application_success"_s,
         [](MainWindow &w, bool) {
             KyvClient::simulatePlatformForTesting(KyvClient::Platform::IOS);
             w.setRootWidget(new QWidget);
             w.navigator()->push(new BackToApplication(true));
         },
         backToDesktop, phoneSize},
        {u"phone_back_to_application_cancelled"_s,
         [](MainWindow &w, bool) {
             KyvClient::simulatePlatformForTesting(KyvClient::Platform::IOS);
             w.setRootWidget(new QWidget);
             w.navigator()->push(new BackToApplication(false));
         },
         backToDesktop, phoneSize},
    };
}
