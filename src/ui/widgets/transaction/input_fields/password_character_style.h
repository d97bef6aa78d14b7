#pragma once

#include <QProxyStyle>

// The application's style, except that hidden characters of a password entry show as the given
// character, "*" unless told otherwise (styles differ in their own choice).
class PasswordCharacterStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr QChar character = u'*';

    explicit PasswordCharacterStyle(QChar shown = character);

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

private:
    QChar _shown;
};
