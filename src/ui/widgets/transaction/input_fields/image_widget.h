#pragma once

#include "model/sdk/inputfields/image_input_field.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

#include <QImage>

// A picture sent by the service: its label (when present) in the small style above the picture, which is
// half the window's width wide. Without decoded picture bytes it shows nothing. No info icon.
class ImageWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    static constexpr qreal widthFraction = 0.5;

    ImageWidget(std::shared_ptr<ImageInputField> inputField, const ClientCustomization &clientCustomization,
                QWidget *parent = nullptr);

    std::shared_ptr<InputField> inputField() const override { return _field; }
    bool hasPicture() const { return !_image.isNull(); }
    QLabel *pictureLabel() const { return _picture; }
    QLabel *textLabel() const { return _text; }

protected:
    void _onScreenWidthChanged() override;

private:
    std::shared_ptr<ImageInputField> _field;
    QImage _image;
    QLabel *_text = nullptr;
    QLabel *_picture = nullptr;
};
