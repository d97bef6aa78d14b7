// Decoding engine answers: nesting is limited, and a text that cannot be decoded fails with the JSON
// library's own exceptions.
#include "model/sdk/json_reader.h"
#include "support/test_main.h"

#include <QTest>

using Json = JsonReader::Json;

namespace {
// `depth` lists or objects, each inside the one before.
QByteArray nested(int depth, bool objects)
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += objects ? QByteArray("{\"a\":") : QByteArray("[");
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += objects ? '}' : ']';
    return text;
}
} // namespace

class TestJsonReader : public QObject
{
    Q_OBJECT

private slots:
    void nestingLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decoded");
        const int limit = JsonReader::maxNestingDepth;
        QTest::newRow("lists at the limit") << nested(limit, false) << true;
        QTest::newRow("lists one deeper") << nested(limit + 1, false) << false;
        QTest::newRow("objects at the limit") << nested(limit, true) << true;
        QTest::newRow("objects one deeper") << nested(limit + 1, true) << false;
        // Far deeper than any stack would take: refused at the limit, not by a crash.
        QTest::newRow("a million open lists") << QByteArray(1'000'000, '[') << false;
    }

    void nestingLimit()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, decoded);
        if (decoded)
            QVERIFY(!JsonReader::decode(text).is_null());
        else
            QVERIFY_THROWS_EXCEPTION(Json::parse_error, JsonReader::decode(text));
    }

    void failsWithTheLibrarysExceptions()
    {
        QVERIFY_THROWS_EXCEPTION(Json::parse_error, JsonReader::decode(QByteArray("[1,")));
        QVERIFY_THROWS_EXCEPTION(Json::out_of_range, JsonReader::decode(QByteArray("[1e400]")));
    }
};

KYV_TEST_GUILESS_MAIN(TestJsonReader)
#include "test_json_reader.moc"
