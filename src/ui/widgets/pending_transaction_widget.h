#pragma once

#include "base/guarded_task.h"
#include "model/pending_transaction.h"
#include "ui/widgets/keyboard_button.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

// One pending transaction in the list: a round avatar with a forward arrow, "Pending transaction at"
// and the service's name, below it the date it arrived. A tap, Enter, Return or Space opens its request;
// `onFinished` runs when the request screen has closed. With the keyboard focus it shows a ring.
class PendingTransactionWidget : public KeyboardButton<QAbstractButton>
{
    Q_OBJECT

public:
    // `encodedConfig`: the engine's configuration as stored, which names the services.
    PendingTransactionWidget(PendingTransaction pendingTransaction, std::optional<QString> encodedConfig,
                             std::function<void()> onFinished, bool dark, QWidget *parent = nullptr);

    const PendingTransaction &pendingTransaction() const { return _pendingTransaction; }
    // "Pending transaction at <service>".
    const QString &transactionAtServiceLine() const { return _serviceLine; }
    // "Date: dd.MM.yyyy, HH:mm:ss" in local time.
    const QString &dateLine() const { return _dateLine; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _buildTransactionAtServiceRow(const std::optional<QString> &encodedConfig) const;
    QString _buildDateRow() const;
    GuardedTask<void> _startTransaction();

    PendingTransaction _pendingTransaction;
    std::function<void()> _onFinished;
    bool _dark;
    QString _serviceLine;
    QString _dateLine;
    QFont _dateFont;
    bool _starting = false;
};
