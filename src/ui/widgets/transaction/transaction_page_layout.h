#pragma once

#include "model/client_customization.h"

#include <QImage>
#include <QWidget>

// The frame of the transaction and result screens: the service's background picture scaled to the full
// height (portrait or landscape by the window's shape, the dark pictures under the customized dark-mode
// rule), an empty top band through which the picture shows, the body and the footer. The heights are
// fractions of the available height H: 0.135 H for the band, 0.72 H for the body and 0.145 H for the
// footer. An on-screen keyboard taller than the footer makes the footer as tall as the keyboard and the
// body shorter by the excess.
class TransactionPageLayout : public QWidget
{
    Q_OBJECT

public:
    static constexpr double topBandFraction = 0.135;
    static constexpr double bodyFraction = 0.72;
    static constexpr double footerFraction = 0.145;

    TransactionPageLayout(const ClientCustomization &clientCustomization, bool darkMode,
                          QWidget *parent = nullptr);

    // Takes ownership of `body` and `footer`.
    void setBody(QWidget *body);
    void setFooter(QWidget *footer);
    QWidget *body() const { return _body; }
    QWidget *footer() const { return _footer; }

    // The height the on-screen keyboard covers at the bottom (0 on desktops).
    void setKeyboardHeight(int height);
    int keyboardHeight() const { return _keyboardHeight; }

    bool isLandscape() const { return width() > height(); }
    bool darkMode() const { return _darkMode; }
    // The picture currently drawn (null when the customization's picture cannot be decoded).
    const QImage &backgroundImage() const;

    // 5 % of the width left and right.
    QMargins displayPadding() const;

signals:
    // The width changed, so displayPadding() did.
    void displayPaddingChanged(const QMargins &padding);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _layoutChildren();

    ClientCustomization _clientCustomization;
    bool _darkMode;
    QWidget *_body = nullptr;
    QWidget *_footer = nullptr;
    int _keyboardHeight = 0;
    mutable QImage _portrait;
    mutable QImage _landscape;
    mutable bool _portraitDecoded = false;
    mutable bool _landscapeDecoded = false;
};
