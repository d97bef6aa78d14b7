#pragma once

#include "ui/screen.h"

class KyvButton;
class QLabel;

// iOS, after a request: a full-screen hint pointing at the status bar's link back to the app that started
// the request. Its button closes it with false, leaving the user in this app.
class BackToApplication : public Screen
{
    Q_OBJECT

public:
    explicit BackToApplication(bool success, QWidget *parent = nullptr);

    bool success() const { return _success; }
    QLabel *headline() const { return _headline; }
    KyvButton *continueButton() const { return _continue; }

    void onBack() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _success;
    QLabel *_headline;
    KyvButton *_continue;
};
