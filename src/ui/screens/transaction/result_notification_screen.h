#pragma once

#include "model/client_customization.h"
#include "model/sdk/inputfields/input_field.h"
#include "ui/screen.h"

#include <QList>

class InputFieldWidget;
class KyvOutlinedButton;
class QVBoxLayout;
class TransactionPageLayout;

// What the service answers after a request was processed: its data fields over the service's background
// and one Close button. Close, the back action and (on desktops) Enter close it without result; nothing
// entered here is sent anywhere.
class ResultNotificationScreen : public Screen
{
    Q_OBJECT

public:
    ResultNotificationScreen(InputFieldList dataFields, ClientCustomization clientCustomization,
                             bool darkModeOn, QWidget *parent = nullptr);
    ~ResultNotificationScreen() override;

    const QList<InputFieldWidget *> &inputFieldWidgets() const { return _inputFieldWidgets; }
    QWidget *dataFieldArea() const { return _dataFieldArea; }
    KyvOutlinedButton *closeButton() const { return _closeButton; }
    TransactionPageLayout *pageLayout() const { return _page; }

    void onAccept() override;
    QWidget *initialFocusWidget() override;

private:
    void _applyDisplayPadding();

    InputFieldList _inputFields;
    ClientCustomization _clientCustomization;
    bool _darkModeOn;
    QList<InputFieldWidget *> _inputFieldWidgets;
    TransactionPageLayout *_page = nullptr;
    QWidget *_dataFieldArea = nullptr;
    QVBoxLayout *_dataFieldLayout = nullptr;
    QWidget *_footerRow = nullptr;
    KyvOutlinedButton *_closeButton = nullptr;
};
