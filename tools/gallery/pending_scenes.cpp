#include "pending_scenes.h"

#include "gallery_steps.h"

#include "model/database/kyv_database.h"
#include "ui/main_window.h"
#include "ui/screens/pending_transactions_screen.h"
#include "utils/settings/app_settings.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize phoneSize(412, 915);

QString link(const QByteArray &parameter)
{
    return u"s-kyv://request?p="_s + QString::fromLatin1(parameter.toBase64());
}

void storePending(bool withEntries)
{
    KyvDatabase &database = KyvDatabase::instance();
    QCoro::waitFor(database.deleteAllPendingTransactions());
    if (!withEntries)
        return;
    QCoro::waitFor(AppSettings::saveEncodedConfig(
        u"{\"server\": {\"nordbank\": {\"name\": \"Nordbank Online\"}, \"civitas\": {\"name\": \"Civitas Bürgerportal\"}}}"_s));
    const qint64 start = QDateTime(QDate(2025, 12, 4), QTime(9, 5, 12)).toMSecsSinceEpoch();
    QCoro::waitFor(database.insertPendingTransaction(
        PendingTransaction(link("{\"s\": \"nordbank\", \"t\": \"transfer\"}"), start)));
    QCoro::waitFor(database.insertPendingTransaction(
        PendingTransaction(link("{\"s\": \"civitas\", \"t\": \"login\"}"), start + 95'000)));
    QCoro::waitFor(
        database.insertPendingTransaction(PendingTransaction(u"s-kyv://request?x=1"_s, start + 3'600'000)));
}

void showPending(MainWindow &w, bool withEntries)
{
    storePending(withEntries);
    w.resize(phoneSize);
    auto *screen = new PendingTransactionsScreen(nullptr);
    showScreen(w, screen);
    spinUntil([screen] { return !screen->isLoading(); });
}
} // namespace

QList<GalleryScene> pendingScenes()
{
    return {
        {u"pending_transactions"_s,
         [](MainWindow &w, bool) {
             showPending(w, true);
         }},
        {u"pending_transactions_empty"_s,
         [](MainWindow &w, bool) {
             showPending(w, false);
         }},
    };
}
