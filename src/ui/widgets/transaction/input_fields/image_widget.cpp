#include "ui/widgets/transaction/input_fields/image_widget.h"

#include "base/kyv_logger.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr qreal maxHeight = 4096;

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ImageWidget"_s);
    return l;
}
} // namespace

ImageWidget::ImageWidget(std::shared_ptr<ImageInputField> inputField,
                         const ClientCustomization &clientCustomization, QWidget *parent)
    : InputFieldWidget(clientCustomization, parent), _field(std::move(inputField))
{
    setObjectName(u"imageWidget"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (_field->imageBytes)
        _image = QImage::fromData(*_field->imageBytes);
    if (_image.isNull()) {
        logger().warning(u"Unable to build ImageWidget: no decoded image."_s);
        setFixedSize(0, 0);
        hide();
        return;
    }
    if (_field->label) {
        _text = new QLabel(*_field->label);
        _text->setObjectName(u"label"_s);
        _text->setTextFormat(Qt::PlainText);
        _text->setWordWrap(true);
        labelStyle().applyTo(_text);
        layout->addWidget(_text);
    }
    _picture = new QLabel;
    _picture->setObjectName(u"picture"_s);
    _picture->setAccessibleName(_field->label.value_or(QString()));
    layout->addWidget(_picture, 0, Qt::AlignLeft);
    _onScreenWidthChanged();
}

void ImageWidget::_onScreenWidthChanged()
{
    // `_picture` stays null when there was no image to show.
    if (!_picture || _image.isNull())
        return;
    const int width = qMax(1, qRound(screenWidth() * widthFraction));
    // Skips the costly smooth scaling when the width is unchanged.
    if (_picture->width() == width && !_picture->pixmap().isNull())
        return;
    const qreal dpr = devicePixelRatioF();
    // The picture fills the width; a picture of extreme proportions is squeezed to a bounded height.
    const qreal height = qMin<qreal>(qreal(width) * _image.height() / qMax(1, _image.width()), maxHeight);
    // Scaled in device pixels: a 1600x1200 image in an 800 wide window gets width 400 and height
    // 300, so at a ratio of 2 the target is 800x600 and the label stays 400x300. The minimum of 1
    // keeps very flat images from vanishing.
    const QSize target = (QSizeF(width, qMax<qreal>(1, height)) * dpr).toSize();
    QPixmap pixmap =
        QPixmap::fromImage(_image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(dpr);
    _picture->setPixmap(pixmap);
    _picture->setFixedSize(width, qRound(target.height() / dpr));
}
