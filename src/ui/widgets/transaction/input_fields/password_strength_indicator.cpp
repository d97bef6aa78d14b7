#include "ui/widgets/transaction/input_fields/password_strength_indicator.h"

#include "ui/widgets/language_binding.h"
#include "ui/widgets/ui_texts.h"

#include <QPainter>

#include <zxcvbn.h>

#include <cmath>
#include <cstring>

namespace {

// The entropy in bits is log2 of the guesses; the score thresholds are 10^3, 10^6, 10^8 and 10^10
// guesses (each plus a small margin, as the reference estimator has it).
int scoreOfEntropy(double bits)
{
    // NaN, infinite or negative entropy counts as the weakest score.
    if (!std::isfinite(bits) || bits < 0)
        return 0;
    constexpr double delta = 5;
    // For example, 20 bits are 1,048,576 guesses, which passes the second threshold of 1,000,005
    // and gives a score of 2; 19 bits are 524,288 guesses and give 1.
    const double guesses = std::exp2(bits);
    if (guesses < 1e3 + delta)
        return 0;
    if (guesses < 1e6 + delta)
        return 1;
    if (guesses < 1e8 + delta)
        return 2;
    if (guesses < 1e10 + delta)
        return 3;
    return 4;
}

} // namespace

PasswordStrengthIndicator::PasswordStrengthIndicator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("passwordStrengthIndicator"));
    LanguageBinding::setAccessibleName(this, UiTexts::passwordStrength);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(barHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _animation.setDuration(animationMs);
    _animation.setEasingCurve(QEasingCurve::Linear);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _shown = value.toReal();
        update();
    });
}

int PasswordStrengthIndicator::score(const QString &password)
{
    if (password.isEmpty())
        return 0;
    QByteArray utf8 = password.toUtf8();
    const double bits = ZxcvbnMatch(utf8.constData(), nullptr, nullptr);
    // The copy holds the password: wipe it before it is freed.
    volatile char *bytes = utf8.data();
    // The writes go through a volatile pointer so that the compiler cannot drop them as stores to
    // memory about to be freed.
    for (qsizetype i = 0; i < utf8.size(); ++i)
        bytes[i] = 0;
    return scoreOfEntropy(bits);
}

qreal PasswordStrengthIndicator::strengthOf(const QString &password)
{
    if (password.isEmpty())
        return 0;
    return (score(password) + 1) / 5.0;
}

QColor PasswordStrengthIndicator::colorOf(qreal strength)
{
    // The possible strengths fall as follows: 0, 0.2 are red, 0.4, 0.6 yellow, 0.8, 1 green.
    if (strength <= 0.33)
        return QColor::fromRgba(red);
    if (strength <= 0.66)
        return QColor::fromRgba(yellow);
    return QColor::fromRgba(green);
}

void PasswordStrengthIndicator::setPassword(const QString &password)
{
    const qreal strength = strengthOf(password);
    setAccessibleDescription(QString::number(qRound(strength * 100)) + QStringLiteral(" %"));
    // qFuzzyCompare does not work against 0, so both sides are shifted by 1. An unchanged strength
    // leaves a running animation alone.
    if (qFuzzyCompare(strength + 1, _strength + 1))
        return;
    _strength = strength;
    _animation.stop();
    // Starting from the width shown now keeps the bar from jumping when a move is interrupted.
    _animation.setStartValue(_shown);
    _animation.setEndValue(_strength);
    _animation.start();
}

int PasswordStrengthIndicator::filledWidth() const
{
    return qRound(_shown * width());
}

void PasswordStrengthIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(backgroundColor));
    const int filled = filledWidth();
    if (filled > 0)
        painter.fillRect(QRect(0, 0, filled, height()), barColor());
}
