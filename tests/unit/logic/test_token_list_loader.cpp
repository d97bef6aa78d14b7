// How the engine's entries become the key list: the user name and password entry left out, each health
// card entry standing for all stored cards, unknown keys under their unknown name, stored USB keys with
// their stored reader name.

#include "logic/token_list_loader.h"
#include "model/database/kyv_database.h"
#include "support/await_task.h"
#include "support/kyv_database_fixture.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "utils/app_localizations.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
TokenInfo entry(TokenType type, const QString &id, std::optional<QString> readerName = std::nullopt)
{
    TokenInfo info;
    info.tokenType = type;
    info.tokenId = id;
    info.readerName = std::move(readerName);
    return info;
}

// "name/reader" per key, the reader only when there is one.
QStringList described(const QList<Token> &tokens)
{
    QStringList result;
    for (const Token &token : tokens)
        result << token.tokenName + (token.readerName ? u"/"_s + *token.readerName : QString());
    return result;
}
} // namespace

class TestTokenListLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvDatabaseFixture::openNewDatabase();
        KyvDatabase &db = KyvDatabase::instance();
        awaitTask(db.updateToken(Token(u"soft-1"_s, TokenType::TT_10000002, u"Home PC"_s)));
        awaitTask(db.updateToken(Token(u"card-1"_s, TokenType::TT_40000001, u"Card one"_s)));
        awaitTask(db.updateToken(Token(u"card-2"_s, TokenType::TT_40000001, u"Card two"_s)));
        awaitTask(db.updateToken(
            Token(u"usb-1"_s, TokenType::TT_20000001, u"Stick"_s, {}, {}, u"Stored reader"_s)));
    }

    void cleanupTestCase() { KyvDatabaseFixture::removeDatabaseFiles(); }

    void entries()
    {
        const QList<TokenInfo> infos{
            entry(TokenType::TT_10000001, u"username-password"_s),
            entry(TokenType::TT_40000001, u"card-1"_s),
            entry(TokenType::TT_10000002, u"soft-1"_s),
            entry(TokenType::TT_70000002, u"not-stored"_s),
            entry(TokenType::TT_20000001, u"usb-1"_s, u"Engine reader"_s),
            entry(TokenType::TT_40000001, u"card-1"_s),
        };
        const QList<Token> tokens = awaitTask(TokenListLoader::_loadTokensFromDatabase(infos));
        QCOMPARE(described(tokens),
                 (QStringList{u"Card one"_s, u"Card two"_s, u"Home PC"_s, u"Unknown access key"_s,
                              u"Stick/Stored reader"_s, u"Card one"_s, u"Card two"_s}));
    }
};

KYV_TEST_GUILESS_MAIN(TestTokenListLoader)
#include "test_token_list_loader.moc"
