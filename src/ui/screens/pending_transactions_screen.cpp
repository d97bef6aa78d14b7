#include "ui/screens/pending_transactions_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/unknown_exception.h"
#include "platform/app_lifecycle.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/dialogs/confirmation_dialog.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/pending_transaction_widget.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "utils/app_localizations.h"
#include "utils/error_texts.h"
#include "utils/settings/app_settings.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"PendingTransactionsScreen"_s);
    return l;
}

enum Page
{
    // Blank, while the list is read or when it could not be read.
    Unread,
    Empty,
    List,
};
} // namespace

PendingTransactionsScreen::PendingTransactionsScreen(MaterialDrawer *drawer, QWidget *parent)
    : TopLevelScreen(drawer, &AppLocalizations::pending_transactions, darkModeOn(), parent)
{
    setObjectName(u"pendingTransactionsScreen"_s);

    _deleteButton = new KyvIconButton(
        u"assets/icons/delete.svg"_s, &AppLocalizations::delete_pending_transactions,
        frame()->titleBar()->foregroundColor(), [this] {
            startDetached(_deletePendingTransactions(), logger(), u"Deleting the pending transactions"_s);
        });
    _deleteButton->setObjectName(u"pendingTransactionsDeleteButton"_s);
    _deleteButton->setPictureSize(30);
    frame()->titleBar()->addAction(_deleteButton);

    _pages = new QStackedWidget;
    // Nothing is shown while the list is read.
    _pages->addWidget(new QWidget);
    _pages->addWidget(_buildNoPendingTransactions());
    _list = new QWidget;
    _list->setObjectName(u"pendingTransactionsList"_s);
    _listLayout = new QVBoxLayout(_list);
    _listLayout->setContentsMargins(10, 10, 10, 10);
    _listLayout->setSpacing(0);
    _listLayout->addStretch(1);
    _pages->addWidget(new ScrollViewWithIndicators(_list));
    frame()->setContent(_pages);

    connect(&AppLifecycle::current(), &AppLifecycle::stateChanged, this, [this](AppLifecycle::State state) {
        if (state == AppLifecycle::State::Resumed)
            reload();
    });
}

void PendingTransactionsScreen::afterFirstShow()
{
    reload();
}

QWidget *PendingTransactionsScreen::_buildNoPendingTransactions()
{
    _empty = new QLabel;
    LanguageBinding::setText(_empty, &AppLocalizations::no_pending_transactions);
    _empty->setObjectName(u"noPendingTransactions"_s);
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    Styles::body(isDark()).applyTo(_empty);
    return _empty;
}

void PendingTransactionsScreen::reload()
{
    _loading = true;
    const int generation = ++_generation;
    startDetached(_load(generation), logger(), u"Reading the pending transactions"_s);
}

GuardedTask<void> PendingTransactionsScreen::_load(int generation)
{
    const std::optional<QString> config = co_await AppSettings::loadEncodedConfig();
    QList<PendingTransaction> pending;
    // A catch handler cannot await: the failure is kept and shown after it.
    std::optional<KyvApplicationException> failure;
    try {
        pending = co_await KyvDatabase::instance().getPendingTransactions();
    } catch (const KyvApplicationException &e) {
        failure = e;
    } catch (const std::exception &e) {
        failure = UnknownException::wrapping(e);
    }
    // A later reading supersedes this one.
    if (generation != _generation)
        co_return;
    if (failure) {
        logger().error(u"Unable to read the pending transactions: "_s + failure->toString());
        _show(std::nullopt, config);
        co_await _showFailure(*failure);
        co_return;
    }
    _show(pending, config);
    logger().debug(u"Pending transactions shown: "_s + QString::number(pending.size()));
    emit pendingTransactionsLoaded();
}

GuardedTask<void> PendingTransactionsScreen::_showFailure(KyvApplicationException failure)
{
    // Each coming back to the front reads again: one dialog at a time tells of the failure.
    if (_showingFailure)
        co_return;
    _showingFailure = true;
    co_await KyvDialog::showAndWait(this, ErrorTexts::errorTitle(failure), ErrorTexts::errorMessage(failure),
                                    isDark());
    _showingFailure = false;
}

void PendingTransactionsScreen::_show(const std::optional<QList<PendingTransaction>> &read,
                                      const std::optional<QString> &encodedConfig)
{
    const QList<PendingTransaction> pending = read.value_or(QList<PendingTransaction>());
    const bool focusWasInList = _list->isAncestorOf(QApplication::focusWidget());
    while (_listLayout->count() > 1) {
        QLayoutItem *item = _listLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    _pendingTransactions = pending;
    QPointer<PendingTransactionsScreen> self(this);
    for (const PendingTransaction &transaction : pending) {
        auto *entry = new PendingTransactionWidget(
            transaction, encodedConfig,
            [self] {
                if (self)
                    self->reload();
            },
            isDark());
        _listLayout->insertWidget(_listLayout->count() - 1, entry);
    }
    _loading = false;
    // Unread, the page stays blank: "No pending transactions" would tell that none is waiting.
    _pages->setCurrentIndex(!read ? Unread : pending.isEmpty() ? Empty : List);
    const QList<PendingTransactionWidget *> shown = entries();
    if (focusWasInList && !shown.isEmpty())
        shown.first()->setFocus(Qt::OtherFocusReason);
}

QList<PendingTransactionWidget *> PendingTransactionsScreen::entries() const
{
    return _list->findChildren<PendingTransactionWidget *>(Qt::FindDirectChildrenOnly);
}

GuardedTask<void> PendingTransactionsScreen::_deletePendingTransactions()
{
    const bool confirmed =
        co_await ConfirmationDialog::ask(this, &AppLocalizations::delete_pending_transactions, isDark());
    if (!confirmed)
        co_return;
    try {
        co_await KyvDatabase::instance().deleteAllPendingTransactions();
    } catch (const std::exception &e) {
        logger().error(u"Unable to delete the pending transactions: "_s + QString::fromUtf8(e.what()));
    }
    reload();
}
