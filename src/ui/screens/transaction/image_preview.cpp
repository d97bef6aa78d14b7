#include "ui/screens/transaction/image_preview.h"

#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/button_pair_row.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_frame.h"
#include "utils/app_localizations.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ImagePreview::ImagePreview(QByteArray picture, bool darkModeOn, const QColor &baseColor, QWidget *parent)
    : FramedScreen(&AppLocalizations::confirm_picture, darkModeOn, TitleBar::Leading::None, parent)
    , _bytes(std::move(picture))
    , _image(QImage::fromData(_bytes))
{
    setObjectName(u"imagePreview"_s);
    const QColor background = KyvColors::pageBackground(darkModeOn);

    auto *content = new QWidget;
    content->setObjectName(u"imagePreviewContent"_s);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _pictureLabel = new QLabel(content);
    _pictureLabel->setObjectName(u"imagePreviewPicture"_s);
    LanguageBinding::setAccessibleName(_pictureLabel, &AppLocalizations::confirm_picture);
    _pictureLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _pictureLabel->setMinimumSize(1, 1);
    _pictureLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(_pictureLabel, 1);

    auto *cancel = new KyvButton(&AppLocalizations::cancel, [this] { closeWithoutResult(); });
    cancel->setObjectName(u"imagePreviewCancel"_s);
    cancel->setLook({background, baseColor, baseColor});
    auto *confirm = new KyvButton(&AppLocalizations::confirm, [this] { close(QVariant(true)); });
    confirm->setObjectName(u"imagePreviewConfirm"_s);
    confirm->setLook(
        {baseColor,
         darkModeOn ? KyvColors::color(KyvColors::darkBlueGrey) : KyvColors::color(KyvColors::white),
         baseColor});
    _buttonArea = new QWidget(content);
    _buttonArea->setObjectName(u"imagePreviewButtons"_s);
    auto *buttonLayout = new QVBoxLayout(_buttonArea);
    _buttons = new ButtonPairRow(cancel, confirm, {}, _buttonArea);
    buttonLayout->addWidget(_buttons);
    layout->addWidget(_buttonArea);
    frame()->setContent(content);
    _layoutPicture();
}

KyvButton *ImagePreview::cancelButton() const
{
    return _buttons->leftButton();
}

KyvButton *ImagePreview::confirmButton() const
{
    return _buttons->rightButton();
}

void ImagePreview::resizeEvent(QResizeEvent *event)
{
    FramedScreen::resizeEvent(event);
    _layoutPicture();
}

void ImagePreview::_layoutPicture()
{
    const int insetX = qRound(width() * buttonInsetFraction);
    const int insetY = qRound(height() * buttonInsetFraction);
    _buttonArea->layout()->setContentsMargins(insetX, 0, insetX, insetY);
    const int pictureWidth = width();
    if (_image.isNull() || pictureWidth <= 0) {
        _pictureLabel->clear();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    QPixmap scaled =
        QPixmap::fromImage(_image.scaledToWidth(qRound(pictureWidth * dpr), Qt::SmoothTransformation));
    scaled.setDevicePixelRatio(dpr);
    _pictureLabel->setPixmap(scaled);
}
