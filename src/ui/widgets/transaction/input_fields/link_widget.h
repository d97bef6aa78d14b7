#pragma once

#include "model/sdk/inputfields/link_input_field.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

class LinkParagraph;

// A link: the label, left-aligned and underlined in the link blue; a click, or Enter, Return or Space
// while it has the keyboard focus, opens the field's value with the platform's handler. Tab reaches it
// like any control, and screen readers hear it as a link named by the label. It shows no info icon.
class LinkWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    static constexpr QRgb linkColor = 0xFF0277A6;

    LinkWidget(std::shared_ptr<LinkInputField> inputField, const ClientCustomization &clientCustomization,
               QWidget *parent = nullptr);

    std::shared_ptr<InputField> inputField() const override { return _field; }
    LinkParagraph *link() const { return _link; }
    // Opens the field's value (the empty text when absent).
    void open();

signals:
    void opened(const QString &url);

private:
    std::shared_ptr<LinkInputField> _field;
    LinkParagraph *_link;
};
