#pragma once

#include "base/guarded_task.h"
#include "model/client_customization.h"
#include "model/service_user_map.h"
#include "model/token.h"
#include "ui/widgets/token_box.h"

#include <QStringList>

// One key in a list to choose from: the key's box (TokenBox) with the icon tinted in the service's
// colour and, for the selected key, a check mark at the end. For a personalized key the services and
// accounts the key is used at follow once read from the database. A tap or Enter emits tapped().
class TokenRow : public TokenBox
{
    Q_OBJECT

public:
    using ServiceUserList = ServiceUserMap;

    TokenRow(Token token, bool isPersonalized, bool isSelected, bool useDarkColors,
             ClientCustomization clientCustomization, QWidget *parent = nullptr);

    const Token &token() const { return _token; }
    bool isPersonalized() const { return _isPersonalized; }
    bool isSelected() const { return _isSelected; }

    // The lines that describe `token`.
    static QStringList describe(const Token &token, bool isPersonalized);

private:
    GuardedTask<void> _loadServiceUserMap();

    Token _token;
    bool _isPersonalized;
    bool _isSelected;
    ClientCustomization _clientCustomization;
};
