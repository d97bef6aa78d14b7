#pragma once

#include "logic/push_request_ui.h"

#include <QPointer>
#include <QWidget>

// The push messages' screens in the window of a widget (the home page): the request screen pushed onto
// its navigator, the message dialog over it. Once the widget is gone nothing is shown.
class ScreenPushRequestUi : public PushRequestUi
{
public:
    explicit ScreenPushRequestUi(QWidget *context) : _context(context) {}

    QCoro::Task<void> openRequest(QUrl uri, QString pendingTransactionUri) override;
    void showMessage(QString title, QString message) override;

private:
    QPointer<QWidget> _context;
};
