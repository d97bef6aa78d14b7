#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// The strength bar under a new password: 5 pixels high over the full width on a light grey background.
// The filled part starts at the left and is strength × the width wide, where strength is 0 for an empty
// password and otherwise (score + 1) / 5 for the estimator's score of 0 (weakest) to 4 (strongest); it
// moves to a new width over 400 ms. It is red up to a strength of 0.33, yellow up to 0.66 and green above.
class PasswordStrengthIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 5;
    static constexpr int animationMs = 400;
    static constexpr QRgb backgroundColor = 0xFFEAEBED;
    static constexpr QRgb red = 0xFFF44336;
    static constexpr QRgb yellow = 0xFFFFEB3B;
    static constexpr QRgb green = 0xFF4CAF50;

    explicit PasswordStrengthIndicator(QWidget *parent = nullptr);

    // Rates `password` again; the bar moves to its new width.
    void setPassword(const QString &password);

    // The estimator's score, 0..4: log2 of the guesses an attacker needs, against 10^3, 10^6, 10^8 and
    // 10^10 guesses. Uses no words of the user.
    static int score(const QString &password);
    // 0 for the empty password, else (score + 1) / 5.
    static qreal strengthOf(const QString &password);
    static QColor colorOf(qreal strength);

    // The strength the bar is moving to, and its colour.
    qreal strength() const { return _strength; }
    QColor barColor() const { return colorOf(_strength); }
    // The fraction of the width filled now (it lags behind strength() while the bar moves).
    qreal shownFraction() const { return _shown; }
    // The filled width now, in pixels.
    int filledWidth() const;
    bool isAnimating() const { return _animation.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override { return {100, barHeight}; }
    QSize minimumSizeHint() const override { return {0, barHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation _animation;
    qreal _strength = 0;
    qreal _shown = 0;
};
