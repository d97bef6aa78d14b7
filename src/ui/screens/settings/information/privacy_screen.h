#pragma once

#include "platform/kyv_client.h"
#include "ui/screens/framed_screen.h"

#include <QList>

class QLabel;

// The privacy statement: its title, then its headings (large header style, announced to screen readers
// as headings) and paragraphs (small style) in order, each followed by a gap, and its closing line;
// scrollable, padded 20 left and right and 30 above and below.
class PrivacyScreen : public FramedScreen
{
    Q_OBJECT

public:
    explicit PrivacyScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

    // The statement's parts, top first.
    QList<QLabel *> parts() const { return _parts; }

private:
    QList<QLabel *> _parts;
};
