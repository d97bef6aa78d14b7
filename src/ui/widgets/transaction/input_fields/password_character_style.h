#pragma once

#include <QProxyStyle>

// The application's style, except that hidden characters of a password entry show as "*" (styles differ
// in their own choice).
class PasswordCharacterStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr QChar character = u'*';

    PasswordCharacterStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
