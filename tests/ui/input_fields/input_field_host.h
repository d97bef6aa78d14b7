#pragma once

// Shared by the data field widget tests: fields read from JSON items as the engine sends them, and a main
// window that hosts their widgets the way the transaction screen does (one column, 15 pixels apart).

#include "model/client_customization.h"
#include "model/sdk/inputfields/input_field.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>

// The field read from one JSON item, e.g. R"({"type": "_text_", "readOnly": false})".
inline std::shared_ptr<InputField> fieldFrom(const std::string &item)
{
    const InputFieldList fields = InputField::fromMaps(InputField::Json::parse("[" + item + "]"));
    return fields.first();
}

template <typename Field>
std::shared_ptr<Field> fieldFrom(const std::string &item)
{
    return std::dynamic_pointer_cast<Field>(fieldFrom(item));
}

class InputFieldHost
{
public:
    InputFieldHost() : _page(new QWidget), _column(new QVBoxLayout(_page))
    {
        _column->setContentsMargins(20, 20, 20, 20);
        _column->setSpacing(15);
        _column->addStretch(1);
        _window.setRootWidget(_page);
    }

    // Adds the widget of `field` below the others and counts its changes.
    InputFieldWidget *add(const std::shared_ptr<InputField> &field, bool newPassword = false,
                          bool strengthBar = true)
    {
        InputFieldWidget *widget = InputFieldWidget::fromInputField(
            field, customization, [this] { ++changes; }, newPassword, strengthBar);
        add(widget);
        return widget;
    }

    void add(QWidget *widget) { _column->insertWidget(_column->count() - 1, widget); }

    // Shows the window and waits until it can take input.
    bool show()
    {
        _window.show();
        _window.activateWindow();
        return QTest::qWaitForWindowExposed(&_window) && QTest::qWaitForWindowActive(&_window);
    }

    MainWindow &window() { return _window; }
    Navigator *navigator() { return _window.navigator(); }

    ClientCustomization customization = ClientCustomization::dummyClientCustomization();
    int changes = 0;

private:
    MainWindow _window;
    QWidget *_page;
    QVBoxLayout *_column;
};
