#pragma once

#include "base/guarded_task.h"
#include "model/client_customization.h"
#include "model/sdk/use_case.h"
#include "model/service.h"
#include "model/token.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class InputFieldWidget;
class QLabel;
class SelectedTokenRow;

// The key that will answer a request, on the transaction screen: a round badge with the key symbol, the
// key's name, a line about the key and, for the authentication use cases, the account at the service;
// with a forward arrow when the key may be changed, and the row is then a button (a tap, or Enter,
// Return or Space with the keyboard focus on it). The key's own input fields follow below.
class SelectedTokenWidget : public QWidget
{
    Q_OBJECT

public:
    SelectedTokenWidget(Token selectedToken, bool isPersonalized, UseCase useCase, Service service,
                        QList<InputFieldWidget *> tokenInputFieldWidgets, bool tokenChangeable,
                        ClientCustomization clientCustomization, std::function<void()> onTokenTap,
                        QWidget *parent = nullptr);

    const Token &selectedToken() const { return _selectedToken; }
    bool isPersonalized() const { return _isPersonalized; }
    bool tokenChangeable() const { return _tokenChangeable; }
    const QList<InputFieldWidget *> &tokenInputFieldWidgets() const { return _tokenInputFieldWidgets; }

    QLabel *nameLabel() const { return _nameLabel; }
    QLabel *keyLine() const { return _keyLine; }
    // nullptr for the use cases without account.
    QLabel *accountLine() const { return _accountLine; }
    // The row with the badge and the texts; named by the key and described by the lines below the name
    // for screen readers.
    SelectedTokenRow *tokenRow() const { return _row; }

    // The text under the key's name.
    static QString keyLineText(const Token &token, bool isPersonalized);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    GuardedTask<void> _loadAccountId();
    void _describeRow();

    Token _selectedToken;
    bool _isPersonalized;
    UseCase _useCase;
    Service _service;
    QList<InputFieldWidget *> _tokenInputFieldWidgets;
    bool _tokenChangeable;
    ClientCustomization _clientCustomization;
    std::function<void()> _onTokenTap;

    SelectedTokenRow *_row = nullptr;
    QWidget *_textColumn = nullptr;
    QLabel *_nameLabel = nullptr;
    QLabel *_keyLine = nullptr;
    QLabel *_accountLine = nullptr;
    std::optional<QString> _accountId; // once read
};
