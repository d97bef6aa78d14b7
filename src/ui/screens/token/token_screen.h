#pragma once

#include "base/guarded_task.h"
#include "model/sdk/token_operation.h"
#include "model/service_user_map.h"
#include "model/token.h"
#include "ui/screen.h"
#include "utils/localized_text.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class KyvButton;
class KyvSdkException;
class PageFrame;
class TokenInformationWidget;

// One access key with the services and accounts that use it, and what the user may do with it: rename
// it; change or reset its PIN; delete it in the engine and in the database; or, for a health card, hide
// it (database only). Which of these a key offers follows its type. The back action closes the screen.
class TokenScreen : public Screen
{
    Q_OBJECT

public:
    TokenScreen(Token token, ServiceUserMap serviceUserMap, QWidget *parent = nullptr);

    // The key as shown; its name follows a rename.
    const Token &token() const { return _token; }
    const ServiceUserMap &serviceUserMap() const { return _serviceUserMap; }
    PageFrame *frame() const { return _frame; }
    TokenInformationWidget *informationWidget() const { return _information; }
    // The action buttons, top first.
    QList<KyvButton *> buttons() const { return _buttons; }

    // The keyboard starts on the first action.
    QWidget *initialFocusWidget() override;

    // True when any stored key is called exactly `name` (letter case counts).
    static QCoro::Task<bool> checkIfTokenNameExists(QString name);

signals:
    // The key was given a new name (its row is being written).
    void renamed();

private:
    void _buildButtons();
    KyvButton *_buildButton(const LocalizedText &text, const QString &name, std::function<void()> action);
    KyvButton *_buildRedButton(const LocalizedText &text, const QString &name, std::function<void()> action);
    GuardedTask<void> _changeTokenIdentifier();
    GuardedTask<void> _showAccessKeyIdentifierAlreadyExistsDialog();
    GuardedTask<void> _openChangeOperationScreen(TokenOperation operation);
    GuardedTask<void> _deleteToken();
    static QCoro::Task<void> _closeApi();
    GuardedTask<void> _showFailureAndClose(LocalizedText title, LocalizedText message);
    GuardedTask<void> _hideToken();
    void _run(GuardedTask<void> task, const QString &what);

    Token _token;
    ServiceUserMap _serviceUserMap;
    bool _dark;
    bool _busy = false;
    PageFrame *_frame;
    TokenInformationWidget *_information;
    QList<KyvButton *> _buttons;
};
