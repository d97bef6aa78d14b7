/*
 * Records key operations that run outside a request, and supplies the key text that RequestHandler
 * puts into its own activities.
 */
#include "logic/token_activity.h"

#include "logic/handlers/get_log_handler.h"
#include "model/activity.h"
#include "model/database/kyv_database.h"
#include "utils/app_localizations.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

QString TokenActivity::tokenInfo(const Token &token)
{
    return AppLocalizations::of().getTokenDisplayName(token.tokenType) + u" ("_s +
           token.getShortenedTokenId() + u')';
}

QCoro::Task<void> TokenActivity::save(QString useCase, Token token, int exitCode)
{
    // If the log call throws, nothing is stored and the caller gets the exception, whereas
    // RequestHandler::_saveActivityToDatabase logs it.
    const LogDTO log = co_await GetLogHandler().handle();
    const Activity activity(QDateTime::currentMSecsSinceEpoch(), std::nullopt, useCase, std::nullopt,
                            tokenInfo(token), log.log, exitCode);
    co_await KyvDatabase::instance().insertActivity(activity);
}
