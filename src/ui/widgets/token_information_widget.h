#pragma once

#include "model/service_user_map.h"
#include "model/token.h"
#include "ui/widgets/token_box.h"

#include <QStringList>

// The information box of one key in the key management screens: the key's box (TokenBox) with its name,
// type and, unless the key never has one, its creation date; with `showDetails` also its shortened
// identifier and, below a divider, the services and accounts it is used at.
class TokenInformationWidget : public TokenBox
{
    Q_OBJECT

public:
    TokenInformationWidget(Token token, ServiceUserMap serviceUserMap, bool showDetails, bool dark,
                           QWidget *parent = nullptr);

    const Token &token() const { return _token; }
    const ServiceUserMap &serviceUserMap() const { return _serviceUserMap; }
    bool showDetails() const { return _showDetails; }

    // Shows the key under a new name.
    void setTokenName(const QString &name);

    // The lines that describe `token`.
    static QStringList describe(const Token &token, bool showDetails);

private:
    Token _token;
    ServiceUserMap _serviceUserMap;
    bool _showDetails;
};
