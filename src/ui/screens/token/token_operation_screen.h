#pragma once

#include "base/guarded_task.h"
#include "model/sdk/inputfields/input_field.h"
#include "model/sdk/token_operation.h"
#include "model/service_user_map.h"
#include "model/token.h"
#include "platform/kyv_client.h"
#include "ui/screen.h"

#include <QList>
#include <qcoro/qcorotask.h>

class InputFieldWidget;
class ExitAction;
class KyvButton;
class KyvSdkException;
class PageFrame;
class QStackedLayout;

// Changes a key's PIN or password, or resets a USB key's PIN with its PUK. When it opens it asks the
// engine which inputs the operation needs and shows them below the key's information box: the old and
// the new PIN, or the new PIN and the PUK; the new PIN must be as long as the key's services ask. Confirm
// sends them; on success a confirmation is shown, the activity is recorded and the screen closes. An
// engine failure is shown with its error (a wrong PIN with the retries left) and the screen stays with
// the input kept; a failure while preparing closes the screen after its message.
//
// Keyboard: Tab goes through the inputs and the buttons, Enter confirms, Escape cancels.
class TokenOperationScreen : public Screen
{
    Q_OBJECT

public:
    TokenOperationScreen(TokenOperation operation, Token token, ServiceUserMap serviceUserMap,
                         bool dark = darkModeOn(), QWidget *parent = nullptr);

    TokenOperation operation() const { return _operation; }
    PageFrame *frame() const { return _frame; }
    const QList<InputFieldWidget *> &inputFieldWidgets() const { return _inputFieldWidgets; }
    KyvButton *cancelButton() const { return _cancel; }
    KyvButton *confirmButton() const { return _confirm; }
    bool isConfirmable() const { return _confirmable; }
    // The inputs are there (false while they load and after a failure).
    bool isPrepared() const { return !_inputFieldWidgets.isEmpty(); }
    // The operation runs or its outcome is being shown; Confirm does nothing until that is over.
    bool isExecuting() const { return _executing; }

    void onAccept() override;
    QWidget *initialFocusWidget() override;

signals:
    // The preparation ended: the inputs are shown, or the failure was handled.
    void prepared();

protected:
    void afterFirstShow() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString _getTitle() const;
    GuardedTask<void> _prepareTokenOperation();
    void _buildInputFieldWidgets(const InputFieldList &fields);
    void _updateConfirmable();
    void _onConfirm();
    GuardedTask<void> _executeOperation();
    GuardedTask<void> _showConfirmationDialog();
    // Logs the failure and shows its message; the caller closes what it has to.
    GuardedTask<void> _handleSdkException(const KyvSdkException &exception, ExitAction &closeEngine);
    GuardedTask<void> _handleUnknownException(QString error, QString stackTrace, ExitAction &closeEngine);
    static QCoro::Task<void> _closeApiQuietly();

    TokenOperation _operation;
    Token _token;
    ServiceUserMap _serviceUserMap;
    bool _dark;
    PageFrame *_frame;
    QStackedLayout *_states;
    QWidget *_content;
    QWidget *_inputArea;
    InputFieldList _fields;
    QList<InputFieldWidget *> _inputFieldWidgets;
    KyvButton *_cancel;
    KyvButton *_confirm;
    bool _confirmable = false;
    bool _executing = false;
};
