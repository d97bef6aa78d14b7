#pragma once

#include "platform/kyv_client.h"
#include "ui/screens/framed_screen.h"

class QLabel;

// The imprint: "Publisher" in the large header style (announced to screen readers as a heading), the
// publisher's address, management, contacts and register entries in the body style, and the publisher's
// logo 60 % of the screen's width wide; scrollable, padded 20 left and right and 30 above and below.
class ImprintScreen : public FramedScreen
{
    Q_OBJECT

public:
    explicit ImprintScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

    QLabel *headingLabel() const { return _heading; }
    QLabel *dataLabel() const { return _data; }
    QLabel *logo() const { return _logo; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *_heading;
    QLabel *_data;
    QLabel *_logo;
};
