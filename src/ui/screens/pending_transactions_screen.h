#pragma once

#include "base/guarded_task.h"
#include "model/exceptions/kyv_application_exception.h"
#include "model/pending_transaction.h"
#include "ui/screens/top_level_screen.h"

#include <QList>
#include <qcoro/qcorotask.h>

class KyvIconButton;
class PendingTransactionWidget;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The requests that push messages brought and that are not handled yet, newest first; a tap starts one.
// The delete symbol in the title bar removes them all after asking. The list is read when the screen is
// made, when a started request is over and whenever the application comes back to the front. When the
// database cannot be read, the failure dialog tells so and the page stays blank.
class PendingTransactionsScreen : public TopLevelScreen
{
    Q_OBJECT

public:
    explicit PendingTransactionsScreen(MaterialDrawer *drawer, QWidget *parent = nullptr);

    bool isLoading() const { return _loading; }
    const QList<PendingTransaction> &pendingTransactions() const { return _pendingTransactions; }
    QList<PendingTransactionWidget *> entries() const;
    // "No pending transactions", shown instead of an empty list.
    QLabel *noPendingTransactionsLabel() const { return _empty; }
    KyvIconButton *deleteButton() const { return _deleteButton; }

    // Reads the pending transactions again.
    void reload();

signals:
    // The pending transactions were read and are shown.
    void pendingTransactionsLoaded();

protected:
    // The first reading: once the screen is in its window, so that a failure has a window to show in.
    void afterFirstShow() override;

private:
    // The list as read, or a blank page when it could not be read.
    void _show(const std::optional<QList<PendingTransaction>> &read,
               const std::optional<QString> &encodedConfig);
    QWidget *_buildNoPendingTransactions();
    GuardedTask<void> _load(int generation);
    // The failure dialog of `failure`, unless one is showing already.
    GuardedTask<void> _showFailure(KyvApplicationException failure);
    GuardedTask<void> _deletePendingTransactions();

    QList<PendingTransaction> _pendingTransactions;
    // From the start: the first reading begins once the screen is shown.
    bool _loading = true;
    bool _showingFailure = false;
    int _generation = 0;
    QStackedWidget *_pages;
    QLabel *_empty = nullptr;
    QWidget *_list;
    QVBoxLayout *_listLayout;
    KyvIconButton *_deleteButton;
};
