#pragma once

#include "utils/licenses/license.h"

#include <QWidget>

class CollapsibleSection;
class QLabel;

// One open-source licence: a row with the package's name (body medium style) and below it its version
// (small medium style) that opens and closes on a tap, Enter or Space; open, it also shows the licence
// text (small style, left-aligned). The arrow is white (dark) or dark blue-grey (light); the row draws no
// dividers of its own.
class LicenseWidget : public QWidget
{
    Q_OBJECT

public:
    LicenseWidget(License license, bool dark, QWidget *parent = nullptr);

    const License &license() const { return _license; }
    CollapsibleSection *section() const { return _section; }
    bool isExpanded() const;
    void setExpanded(bool expanded);
    // nullptr until the row was first opened: a long text is laid out only when it is shown.
    QLabel *textLabel() const { return _text; }

private:
    License _license;
    bool _dark;
    CollapsibleSection *_section;
    QLabel *_text = nullptr;
};
