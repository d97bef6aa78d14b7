#pragma once

#include "model/sdk/inputfields/link_input_field.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

// A link: the label, left-aligned and underlined in the link blue; a click opens the field's value with
// the platform's handler. It never takes the keyboard focus and shows no info icon.
class LinkWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    static constexpr QRgb linkColor = 0xFF0277A6;

    LinkWidget(std::shared_ptr<LinkInputField> inputField, const ClientCustomization &clientCustomization,
               QWidget *parent = nullptr);

    std::shared_ptr<InputField> inputField() const override { return _field; }
    QLabel *linkLabel() const { return _text; }
    // Opens the field's value (the empty text when absent).
    void open();

signals:
    void opened(const QString &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<LinkInputField> _field;
    QLabel *_text;
};
