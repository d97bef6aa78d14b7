#pragma once

#include "base/guarded_task.h"
#include "logic/request_ui.h"
#include "model/sdk/get_token_data_fields_response.h"
#include "model/transaction_screen_data.h"
#include "ui/screen.h"
#include "ui/widgets/transaction/input_fields/text_widget.h"
#include "ui/widgets/transaction/selected_token_widget.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class FilledIconButton;
class InputFieldWidget;
class KyvOutlinedButton;
class QVBoxLayout;
class ScrollViewWithIndicators;
class TransactionPageLayout;

Q_DECLARE_METATYPE(TransactionResult)

// What the service asks during a request: its data fields, the key that will answer with the key's own
// inputs, and Confirm and Cancel. Closes with a TransactionResult (as a QVariant): confirmed with the
// user's and the key's fields, the key (named as entered for a new key) and the account; or not confirmed.
//
// On desktops, while the screen is open, closing the window cancels the request and closes the engine.
class TransactionScreen : public Screen
{
    Q_OBJECT

public:
    explicit TransactionScreen(TransactionScreenData transactionScreenData, QWidget *parent = nullptr);
    ~TransactionScreen() override;

    const TransactionScreenData &transactionScreenData() const { return _data; }
    const Token &selectedToken() const { return _selectedToken; }
    const QList<InputFieldWidget *> &inputFieldWidgets() const { return _inputFieldWidgets; }
    TextWidget *tokenNameWidget() const { return _tokenNameWidget; }
    // Empty while the key's fields are being read.
    const QList<InputFieldWidget *> &tokenInputFieldWidgets() const { return _tokenInputFieldWidgets; }
    bool tokenInputFieldWidgetsLoaded() const { return _tokenInputLoaded; }
    SelectedTokenWidget *selectedTokenWidget() const { return _selectedTokenWidget; }
    QWidget *dataFieldArea() const { return _dataFieldArea; }
    FilledIconButton *confirmButton() const { return _confirmButton; }
    KyvOutlinedButton *cancelButton() const { return _cancelButton; }
    TransactionPageLayout *pageLayout() const { return _page; }
    // Whether the confirm button has its enabled look.
    bool confirmable() const { return _confirmable; }

    // Whether every field (data fields, key name, key fields) may be confirmed as it is; clears the
    // defective mark of each confirmable widget before the first one that is not. False while the key's
    // fields are being read.
    bool checkIfConfirmable();
    // Marks every defective field with "Invalid Input!" and focuses the first.
    void showDefectiveInputFields();

    void onBack() override;
    // Enter on a desktop confirms when every field is fine. Pressed while the key's fields are still being
    // read (and the user's fields are fine), it counts once they are known: it confirms if they are fine
    // too, and else moves the focus to the first field that needs input.
    void onAccept() override;
    QWidget *initialFocusWidget() override;

    // The result of a closed screen's QVariant; empty when it holds none.
    static std::optional<TransactionResult> resultOf(const std::optional<QVariant> &value);

signals:
    // The selected key's fields are known (also when reading them failed).
    void tokenFieldsLoaded();

protected:
    void afterFirstShow() override;

private:
    void _initTokenUserAndInputFields();
    void _setUpTokenNameWidget();
    bool _isNewKey() const;
    bool _selectedIsPersonalized() const;
    bool _tokenChangeable() const;
    void _startTokenInputFieldWidgets();
    GuardedTask<void> _loadTokenInputFieldWidgets(int generation);
    GuardedTask<void> _loadSelectedUser(int generation);
    void _rebuildDataFieldArea();
    void _applyTabOrder();
    // Gives the keyboard focus to the first focusable one of WIDGETS; false when none is focusable.
    bool _focusFirstOf(const QList<InputFieldWidget *> &widgets);
    std::optional<QCoro::Task<GetTokenDataFieldsResponse>> _earlyTokenFields;
    void _rebuildSelectedToken();
    // Runs `step` once the selected key's fields are known: now, or when tokenFieldsLoaded comes.
    void _whenTokenFieldsLoaded(std::function<void()> step);
    // The data fields, the key name when there is one, and the key's fields, in this order.
    QList<InputFieldWidget *> _allFieldWidgets() const;
    // The data fields and the key name: all confirmable (marks cleared as in checkIfConfirmable).
    bool _userFieldsConfirmable();
    // Enter, pressed while the key's fields were being read, now that they are known.
    void _acceptOnceTokenFieldsLoaded();
    void _onChanged();
    void _updateConfirmButton();
    void _applyDisplayPadding();
    GuardedTask<void> _confirm();
    void _cancel();
    GuardedTask<void> _switchToTokenChoice();
    void _installOnCloseReceiver();

    TransactionScreenData _data;
    Token _selectedToken;
    // Whether _selectedToken is one of the request's own lists (a key found by a reload of the token
    // choice is in neither).
    bool _selectedFromRequestLists = true;
    std::optional<User> _selectedUser;
    bool _selectedUserLoaded = true;
    QList<InputFieldWidget *> _inputFieldWidgets;
    QPointer<TextWidget> _tokenNameWidget;
    QList<InputFieldWidget *> _tokenInputFieldWidgets;
    bool _tokenInputLoaded = false;
    int _tokenGeneration = 0;
    int _userGeneration = 0;
    bool _confirmable = false;
    bool _confirming = false;
    // Enter was pressed while the key's fields were being read.
    bool _acceptPending = false;
    bool _onCloseInstalled = false;

    TransactionPageLayout *_page = nullptr;
    ScrollViewWithIndicators *_scrollView = nullptr;
    QWidget *_content = nullptr;
    QVBoxLayout *_contentLayout = nullptr;
    QWidget *_dataFieldArea = nullptr;
    QVBoxLayout *_dataFieldLayout = nullptr;
    QPointer<SelectedTokenWidget> _selectedTokenWidget;
    QWidget *_selectedTokenHolder = nullptr;
    QWidget *_footerRow = nullptr;
    FilledIconButton *_confirmButton = nullptr;
    KyvOutlinedButton *_cancelButton = nullptr;
};
