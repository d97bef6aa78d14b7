#include "model/client_customization.h"
#include "model/client_customization_factory.h"
#include "model/exceptions/invalid_client_customization_exception.h"
#include "platform/kyv_client.h"
#include "support/test_main.h"

#include <QTest>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The required lines, with pictures "abc" (YWJj) and "xyz" (eHl6).
const QString required = u"lumex.baseColor = #0277A6\n"
                         u"lumex.verticalBackground = YWJj\n"
                         u"lumex.horizontalBackground = eHl6\n"_s;

Json config(const QString &encoded)
{
    // The text goes in as a JSON string in UTF-8, still encoded; tests that need a missing or
    // wrongly typed value write their JSON by hand instead.
    return Json{{"name", "Demo"}, {"clientCustomization", encoded.toStdString()}};
}

QString encode(const QString &lines)
{
    // The lines become UTF-8 bytes before Base64, so "ü" travels as two bytes. The result is plain
    // ASCII, which is why fromLatin1 loses nothing.
    return QString::fromLatin1(lines.toUtf8().toBase64());
}

ClientCustomization parse(const QString &lines)
{
    // Exceptions pass through to the caller; a test that expects success fails if one escapes.
    return ClientCustomizationFactory::fromServerConfig(config(encode(lines)));
}

// The detail of the InvalidClientCustomizationException raised, "other" for any other failure, empty
// when nothing fails.
QString failureOf(const Json &serverConfig)
{
    // Handlers are tried from top to bottom, so the specific type has to stay above the broader
    // ones. Put last, std::exception is left with what the first two did not take.
    try {
        ClientCustomizationFactory::fromServerConfig(serverConfig);
    } catch (const InvalidClientCustomizationException &e) {
        // An exception without detail gets a visible placeholder, because an empty string already
        // means that nothing failed.
        return e.message().value_or(u"(no detail)"_s);
    } catch (const KyvApplicationException &e) {
        // The prefix keeps this result different from "other" and from every expected detail, so a
        // row fails and shows which exception came instead.
        return u"wrong family member: "_s + e.toString();
    } catch (const std::exception &) {
        return u"other"_s;
    }
    return {};
}

} // namespace

class TestClientCustomization : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, also after a failed one.
    // Without it, a row that turns dark mode on or simulates Android would change the outcome of
    // whatever runs next.
    void cleanup()
    {
        setDarkModeOn(false);
        KyvClient::simulatePlatformForTesting(std::nullopt);
    }

    // How the decoded text becomes key-value pairs: only lines that split at " = " into two pieces count.
    void readsLines_data()
    {
        QTest::addColumn<QString>("lines");
        // A marker stands for the absent key because the column holds a plain QString, and an
        // empty string is already the expected result for a key with an empty value.
        QTest::addColumn<QString>("supportText"); // "<absent>" when the key is not read

        QTest::newRow("plain") << required + u"support.text = Call us"_s << u"Call us"_s;
        QTest::newRow("blank and junk lines ignored")
            << u"\n   \njunk\n"_s + required + u"\n\nsupport.text = Call us\n\n"_s << u"Call us"_s;
        // The separator is the blank, equals sign and blank after the tab. That leaves the key "
        // support.text \t" and the value "  Call us  ", and both are trimmed after the split.
        QTest::newRow("surrounding white space trimmed")
            << required + u"  support.text \t =   Call us  "_s << u"Call us"_s;
        // Without the surrounding blanks there is no separator, so the line stays in one piece and
        // is dropped without an error.
        QTest::newRow("no blanks around the equals sign")
            << required + u"support.text=Call us"_s << u"<absent>"_s;
        // Splitting gives three pieces, "support.text", "a" and "b". The line is dropped as a
        // whole rather than cut to "a" or joined to "a = b".
        QTest::newRow("a value with ' = ' makes the line ignored")
            << required + u"support.text = a = b"_s << u"<absent>"_s;
        QTest::newRow("later line replaces earlier one")
            << required + u"support.text = first\nsupport.text = second"_s << u"second"_s;
        // A lone carriage return has to end a line. Otherwise the whole text would be one line
        // with several separators and no key would be read.
        QTest::newRow("carriage returns")
            << QString(required).replace(u'\n', u'\r') + u"support.text = Call us"_s << u"Call us"_s;
        QTest::newRow("CR LF") << QString(required).replace(u"\n"_s, u"\r\n"_s) +
                                      u"support.text = Call us\r\n"_s
                               << u"Call us"_s;
        // The blank after the equals sign belongs to the separator, so the line must not be
        // trimmed before it is split. The value is then present but empty, and QString compares
        // null and empty as equal.
        QTest::newRow("empty value is present") << required + u"support.text = "_s << QString();
        QTest::newRow("UTF-8 text") << required + u"support.text = Grüße, Straße"_s << u"Grüße, Straße"_s;
        // Non-ASCII blanks are trimmed around a key or a value but do not form a separator. The
        // pictures therefore still decode to "abc" and "xyz", while the support line, with U+00A0
        // right after its equals sign, is ignored.
        QTest::newRow("keys and pictures trimmed of non-ASCII blanks too")
            << QString(required)
                       .replace(u"= YWJj"_s, u"= \u00A0YWJj\u3000"_s)
                       .replace(u"lumex.horizontal"_s, u"\u2003lumex.horizontal"_s) +
                   u"support.text =\u00A0Call us\u00A0"_s
            << u"<absent>"_s;
    }
    void readsLines()
    {
        QFETCH(QString, lines);
        QFETCH(QString, supportText);
        const ClientCustomization c = parse(lines);
        // The required values are checked in every row, so that odd lines or line endings cannot
        // disturb their neighbours unnoticed. The colour is written as alpha, red, green, blue.
        QCOMPARE(c.baseColor(), QColor::fromRgba(0xFF0277A6));
        QCOMPARE(c.verticalBackground(), QByteArray("abc"));
        QCOMPARE(c.horizontalBackground(), QByteArray("xyz"));
        if (supportText == u"<absent>"_s)
            QVERIFY(!c.supportText());
        else
            QCOMPARE(c.supportText(), std::optional<QString>(supportText));
    }

    // The outer text and the pictures accept both alphabets and missing padding; nothing else.
    void decodesBase64_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes"); // empty with ok false: fails
        QTest::addColumn<bool>("ok");

        // The characters "+/+/" carry the values 62, 63, 62, 63, whose 24 bits are the bytes fb ff
        // bf; "YQ==" adds "a". The byte literal is split in two because "\xbfa" would be read as
        // one longer hexadecimal escape.
        QTest::newRow("standard with padding") << u"+/+/YQ=="_s
                                               << QByteArray("\xfb\xff\xbf"
                                                             "a")
                                               << true;
        QTest::newRow("no padding") << u"+/+/YQ"_s
                                    << QByteArray("\xfb\xff\xbf"
                                                  "a")
                                    << true;
        // Here '-' and '_' take the places of '+' and '/' for 62 and 63, so the bytes are the same
        // as in the standard form.
        QTest::newRow("URL-safe") << u"-_-_YQ=="_s
                                  << QByteArray("\xfb\xff\xbf"
                                                "a")
                                  << true;
        // The last three characters hold 18 bits, enough for the two bytes "ab"; the two spare
        // bits are dropped.
        QTest::newRow("URL-safe without padding") << u"-_-_YWI"_s
                                                  << QByteArray("\xfb\xff\xbf"
                                                                "ab")
                                                  << true;
        // Empty text is valid and gives zero bytes. As an optional dark picture it is therefore
        // present but empty, whereas an empty required background is rejected.
        QTest::newRow("empty") << QString() << QByteArray() << true;
        // Blanks and line breaks inside the text are errors. A lenient decoder that skips unknown
        // characters, as QByteArray::fromBase64 does by default, would accept this row.
        QTest::newRow("white space") << u"YWJj ZA=="_s << QByteArray() << false;
        QTest::newRow("line break") << u"YWJj\nZA=="_s << QByteArray() << false;
        QTest::newRow("foreign character") << u"YW*j"_s << QByteArray() << false;
        // Five characters leave one over after the first group of four, and its 6 bits cannot fill
        // a byte.
        QTest::newRow("one character too many") << u"YWJjZ"_s << QByteArray() << false;
        // Padding may be left out entirely, but once begun it must complete the group: "YQ" and
        // "YQ==" are valid, "YQ=" is not.
        QTest::newRow("incomplete padding") << u"YQ="_s << QByteArray() << false;
        QTest::newRow("padding in the middle") << u"YQ==YQ=="_s << QByteArray() << false;
        QTest::newRow("three padding characters") << u"Y==="_s << QByteArray() << false;
    }
    void decodesBase64()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        if (!ok) {
            // The decoder reports bad text with std::invalid_argument, which the macro also
            // accepts in the form of a derived type. The return keeps the bad text away from the
            // success checks below.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ClientCustomizationFactory::decodeBase64(text));
            return;
        }
        QCOMPARE(ClientCustomizationFactory::decodeBase64(text), bytes);
        // The same text as a picture of a customization.
        const ClientCustomization c = parse(required + u"lumex.verticalBackgroundDark = "_s + text);
        // Wrapping the text in a customization shows that pictures follow the same decoding rules
        // as a direct call.
        QCOMPARE(c.verticalBackgroundDark(), std::optional<QByteArray>(bytes));
    }

    void readsTheOuterTextInEveryBase64Form_data()
    {
        QTest::addColumn<QString>("encoded");
        // "?>" and "~" in the text give '+' and '/' in standard Base64.
        const QByteArray text = (required + u"support.text = ?>?>~~~\n"_s).toUtf8();
        const QString standard = QString::fromLatin1(text.toBase64());
        // Guards the sample itself: if an edit to the lines shifted the bytes so that neither
        // character appeared, the alphabets would no longer differ and the URL-safe row would
        // prove nothing. At present '?' (3f) is the third byte of its group, so its low six bits
        // give 63, which is '/'.
        QVERIFY(standard.contains(u'/') || standard.contains(u'+'));
        QTest::newRow("standard") << standard;
        // The text is 115 bytes long, one more than a multiple of three, so the standard form ends
        // in "==" and this row really differs from it.
        QTest::newRow("standard without padding")
            << QString::fromLatin1(text.toBase64(QByteArray::OmitTrailingEquals));
        QTest::newRow("URL-safe") << QString::fromLatin1(
            text.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    }
    void readsTheOuterTextInEveryBase64Form()
    {
        QFETCH(QString, encoded);
        const ClientCustomization c = ClientCustomizationFactory::fromServerConfig(config(encoded));
        QCOMPARE(c.supportText(), std::optional<QString>(u"?>?>~~~"_s));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("failure"); // the exception's detail, or "other"

        const QString color = u"lumex.baseColor = #0277A6\n"_s;
        const QString vertical = u"lumex.verticalBackground = YWJj\n"_s;
        const QString horizontal = u"lumex.horizontalBackground = eHl6\n"_s;
        QTest::newRow("nothing: the base colour is named first")
            << QString() << u"Property lumex.baseColor must be set but is null!"_s;
        QTest::newRow("base colour written without blanks")
            << u"lumex.baseColor=#0277A6\n"_s + vertical + horizontal
            << u"Property lumex.baseColor must be set but is null!"_s;
        QTest::newRow("empty base colour") << u"lumex.baseColor = \n"_s + vertical + horizontal
                                           << u"Property lumex.baseColor must be set but is empty!"_s;
        QTest::newRow("base colour of blanks") << u"lumex.baseColor =    \n"_s + vertical + horizontal
                                               << u"Property lumex.baseColor must be set but is empty!"_s;
        QTest::newRow("missing vertical background")
            << color + horizontal << u"Property lumex.verticalBackground must be set but is null!"_s;
        QTest::newRow("empty vertical background")
            << color + u"lumex.verticalBackground = \n"_s + horizontal
            << u"Property lumex.verticalBackground must be set but is empty!"_s;
        QTest::newRow("missing horizontal background")
            << color + vertical << u"Property lumex.horizontalBackground must be set but is null!"_s;
        QTest::newRow("empty horizontal background")
            << color + vertical + u"lumex.horizontalBackground = "_s
            << u"Property lumex.horizontalBackground must be set but is empty!"_s;
        QTest::newRow("colour too short")
            << u"lumex.baseColor = #0277A\n"_s + vertical + horizontal << u"other"_s;
        QTest::newRow("colour not hexadecimal")
            << u"lumex.baseColor = #02G7A6\n"_s + vertical + horizontal << u"other"_s;
        QTest::newRow("colour with a sign")
            << u"lumex.baseColor = #-277A6\n"_s + vertical + horizontal << u"other"_s;
        QTest::newRow("picture not Base64")
            << color + u"lumex.verticalBackground = ab$c\n"_s + horizontal << u"other"_s;
        QTest::newRow("dark picture not Base64")
            << required + u"lumex.horizontalBackgroundDark = %%"_s << u"other"_s;
        QTest::newRow("integer not decimal") << required + u"passwordMinimumLength = 8a"_s << u"other"_s;
        QTest::newRow("integer too large") << required + u"minAndroidVersion = 99999999999"_s << u"other"_s;
        QTest::newRow("empty integer") << required + u"passwordMinimumLength = "_s << u"other"_s;
        QTest::newRow("sign alone") << required + u"passwordMinimumLength = -"_s << u"other"_s;
        QTest::newRow("arabic-indic digits") << required + u"passwordMinimumLength = \u0668"_s << u"other"_s;
        QTest::newRow("dark colour fails like the base colour")
            << u"lumex.baseColor = #12\n"_s + vertical + horizontal << u"other"_s;
        QTest::newRow("own dark colour too short")
            << required + u"lumex.baseColorDark = #4FC3F"_s << u"other"_s;
        QTest::newRow("own dark colour empty") << required + u"lumex.baseColorDark = "_s << u"other"_s;
    }
    void failures()
    {
        QFETCH(QString, lines);
        QFETCH(QString, failure);
        QCOMPARE(failureOf(config(encode(lines))), failure);
    }

    void failuresOfTheEncodedText_data()
    {
        // The column holds raw JSON, since these rows need shapes that the config helper cannot
        // build.
        QTest::addColumn<QByteArray>("serverConfig");
        // A missing outer text gives "other", unlike an empty one, which decodes and then fails
        // with the detail about the base colour.
        QTest::newRow("no clientCustomization") << QByteArray("{\"name\": \"Demo\"}");
        QTest::newRow("clientCustomization null") << QByteArray("{\"clientCustomization\": null}");
        QTest::newRow("clientCustomization a number") << QByteArray("{\"clientCustomization\": 12}");
        QTest::newRow("not Base64") << QByteArray("{\"clientCustomization\": \"%%%%\"}");
        // Base64 of the bytes ff fe 00.
        QTest::newRow("not UTF-8") << QByteArray("{\"clientCustomization\": \"//4A\"}");
        // The name appears as an array element, not as a key, so there is nothing to look up.
        QTest::newRow("configuration not an object") << QByteArray("[\"clientCustomization\"]");
    }
    void failuresOfTheEncodedText()
    {
        QFETCH(QByteArray, serverConfig);
        // The JSON is parsed before failureOf is entered. A typing error in a row therefore fails
        // the test instead of passing as the expected "other".
        QCOMPARE(failureOf(Json::parse(serverConfig.toStdString())), u"other"_s);
    }

    void detailAndCodeOfTheException()
    {
        try {
            parse(QString());
            // Without this line a parse that returned normally would skip the handler and the test
            // would pass with nothing checked.
            QFAIL("no exception");
        } catch (const InvalidClientCustomizationException &e) {
            QCOMPARE(e.code(), 700011);
            // The string is made of the error name, the code in parentheses and the detail, so a
            // change to any of them shows up here.
            QCOMPARE(
                e.toString(),
                u"INVALID_CLIENT_CUSTOMIZATION (700011): Property lumex.baseColor must be set but is null!"_s);
        }
    }

    void colours_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QRgb>("argb");
        QTest::newRow("usual") << u"#0277A6"_s << QRgb(0xFF0277A6);
        QTest::newRow("lower case") << u"#0277a6"_s << QRgb(0xFF0277A6);
        QTest::newRow("first character skipped whatever it is") << u"x102030"_s << QRgb(0xFF102030);
        QTest::newRow("further characters ignored") << u"#FFFFFF80 and more"_s << QRgb(0xFFFFFFFF);
        QTest::newRow("black stays opaque") << u"#000000"_s << QRgb(0xFF000000);
    }
    void colours()
    {
        QFETCH(QString, value);
        QFETCH(QRgb, argb);
        const ClientCustomization c =
            parse(u"lumex.baseColor = "_s + value +
                  u"\nlumex.verticalBackground = YWJj\nlumex.horizontalBackground = eHl6"_s);
        QCOMPARE(c.baseColor().rgba(), argb);
        QCOMPARE(c.baseColorDark()->rgba(), argb); // without a dark colour of its own
    }

    // A dark colour of the service's own, for dark pages; read like the base colour.
    void darkColour_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QRgb>("dark");
        QTest::newRow("absent: the base colour") << QString() << QRgb(0xFF0277A6);
        QTest::newRow("given") << u"lumex.baseColorDark = #4FC3F7"_s << QRgb(0xFF4FC3F7);
        QTest::newRow("lower case, further characters ignored")
            << u"lumex.baseColorDark = #4fc3f7ff"_s << QRgb(0xFF4FC3F7);
    }
    void darkColour()
    {
        QFETCH(QString, line);
        QFETCH(QRgb, dark);
        const QString bothDark =
            u"lumex.verticalBackgroundDark = ZGFyaw\nlumex.horizontalBackgroundDark = RGFyaw\n"_s;
        const ClientCustomization c = parse(required + bothDark + line);
        QCOMPARE(c.baseColor().rgba(), QRgb(0xFF0277A6));
        QCOMPARE(c.baseColorDark()->rgba(), dark);
        setDarkModeOn(true);
        QCOMPARE(c.getBaseColor().rgba(), dark);
        setDarkModeOn(false);
        QCOMPARE(c.getBaseColor().rgba(), QRgb(0xFF0277A6));
    }

    void readsEveryField()
    {
        // The values vary in form on purpose: one picture is unpadded and one padded, flags differ
        // in case, and an integer has a plus sign. The hotline also starts with a plus sign but
        // must stay text, as must the version 15.1.
        const ClientCustomization c = parse(required + u"lumex.verticalBackgroundDark = ZGFyaw\n"
                                                       u"lumex.horizontalBackgroundDark = RGFyaw==\n"
                                                       u"newTokenOnRegister = TRUE\n"
                                                       u"passwordMinimumLength = 8\n"
                                                       u"minAndroidVersion = +26\n"
                                                       u"minIOSVersion = 15.1\n"
                                                       u"support.text = Text\n"
                                                       u"support.mail = help@example.com\n"
                                                       u"support.hotline = +49 30 1234\n"
                                                       u"support.faq = https://example.com/faq\n"
                                                       u"enforceScreenlock = yes\n"
                                                       u"enforceScreenlockAndroid = True\n"
                                                       u"enforceScreenlockiOS = false\n"_s);
        QCOMPARE(c.verticalBackgroundDark(), std::optional<QByteArray>("dark"));
        QCOMPARE(c.horizontalBackgroundDark(), std::optional<QByteArray>("Dark"));
        QCOMPARE(c.newTokenOnRegister(), std::optional<bool>(true));
        QCOMPARE(c.passwordMinimumLength(), std::optional<int>(8));
        QCOMPARE(c.minAndroidVersion(), std::optional<int>(26));
        QCOMPARE(c.minIOSVersion(), std::optional<QString>(u"15.1"_s));
        QCOMPARE(c.supportText(), std::optional<QString>(u"Text"_s));
        QCOMPARE(c.supportMail(), std::optional<QString>(u"help@example.com"_s));
        QCOMPARE(c.supportHotline(), std::optional<QString>(u"+49 30 1234"_s));
        QCOMPARE(c.supportFaq(), std::optional<QString>(u"https://example.com/faq"_s));
        // The value "yes" gives a present false, not an absent flag.
        QCOMPARE(c.enforceScreenlock(), std::optional<bool>(false)); // only "true" in any case is true
        QCOMPARE(c.enforceScreenlockAndroid(), std::optional<bool>(true));
        QCOMPARE(c.enforceScreenlockiOS(), std::optional<bool>(false));

        // With only the required lines, every optional field must be absent rather than zero,
        // false or empty. The screen-lock rule depends on this, because a platform key that is
        // present as false overrides the general key.
        const ClientCustomization bare = parse(required);
        QVERIFY(!bare.verticalBackgroundDark() && !bare.horizontalBackgroundDark());
        QVERIFY(!bare.newTokenOnRegister() && !bare.passwordMinimumLength() && !bare.minAndroidVersion());
        QVERIFY(!bare.minIOSVersion() && !bare.supportText() && !bare.supportMail() &&
                !bare.supportHotline());
        QVERIFY(!bare.supportFaq() && !bare.enforceScreenlock() && !bare.enforceScreenlockAndroid());
        QVERIFY(!bare.enforceScreenlockiOS());
    }

    // Dark colours only with both dark pictures and the process-wide flag on.
    void darkModeRule_data()
    {
        QTest::addColumn<QString>("extraLines");
        QTest::addColumn<bool>("darkModeOn");
        QTest::addColumn<bool>("useDark");
        // The pictures decode to "dark" and "Dark"; the different first letter tells vertical from
        // horizontal in the checks.
        const QString bothDark =
            u"lumex.verticalBackgroundDark = ZGFyaw\nlumex.horizontalBackgroundDark = RGFyaw\n"_s;
        QTest::newRow("dark-capable, flag on") << bothDark << true << true;
        QTest::newRow("dark-capable, flag off") << bothDark << false << false;
        QTest::newRow("no dark pictures, flag on") << QString() << true << false;
        // A single dark picture is not enough, and the light version is then used for both
        // backgrounds, even for the one that has a dark picture.
        QTest::newRow("one dark picture, flag on")
            << u"lumex.verticalBackgroundDark = ZGFyaw\n"_s << true << false;
    }
    void darkModeRule()
    {
        QFETCH(QString, extraLines);
        QFETCH(bool, darkModeOn);
        QFETCH(bool, useDark);
        setDarkModeOn(darkModeOn);
        const ClientCustomization c = parse(required + extraLines);
        QCOMPARE(c.useDarkColors(), useDark);
        // The colour is the same in both modes because a parsed customization takes its light and
        // dark base colour from one key. The dummy customization, with two different colours,
        // shows the switch.
        QCOMPARE(c.getBaseColor(), QColor::fromRgba(0xFF0277A6));
        // The argument false asks for the vertical background, true for the horizontal one.
        QCOMPARE(c.getBackground(false), useDark ? QByteArray("dark") : QByteArray("abc"));
        QCOMPARE(c.getBackground(true), useDark ? QByteArray("Dark") : QByteArray("xyz"));
    }

    void enforceScreenlock_data()
    {
        QTest::addColumn<QString>("lines");
        // The platform is stored as an int and cast back to the enum in the test.
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("enforced");
        using P = KyvClient::Platform;
        const QString general = u"enforceScreenlock = TRUE\n"_s;
        QTest::newRow("general key, Android") << general << int(P::Android) << true;
        QTest::newRow("general key, iOS") << general << int(P::IOS) << true;
        // The general key takes effect on Android and iOS only; on the desktop platforms the lock
        // is not enforced even when the key is true.
        QTest::newRow("general key, Linux") << general << int(P::Linux) << false;
        QTest::newRow("general key, Windows") << general << int(P::Windows) << false;
        // A platform key that is present wins even when it is false, so the general key is only a
        // fallback for an absent one.
        QTest::newRow("Android key overrides")
            << general + u"enforceScreenlockAndroid = false"_s << int(P::Android) << false;
        QTest::newRow("Android key does not touch iOS")
            << general + u"enforceScreenlockAndroid = false"_s << int(P::IOS) << true;
        QTest::newRow("iOS key alone") << u"enforceScreenlockiOS = true"_s << int(P::IOS) << true;
        // The iOS key means nothing on Android. With no Android key and no general key left, the
        // answer is false.
        QTest::newRow("iOS key alone, Android")
            << u"enforceScreenlockiOS = true"_s << int(P::Android) << false;
        QTest::newRow("no key") << QString() << int(P::Android) << false;
    }
    void enforceScreenlock()
    {
        QFETCH(QString, lines);
        QFETCH(int, platform);
        QFETCH(bool, enforced);
        // The simulated platform must be set before the query below, which otherwise would answer
        // for the machine that runs the test.
        KyvClient::simulatePlatformForTesting(static_cast<KyvClient::Platform>(platform));
        QCOMPARE(parse(required + lines).enforceScreenlockOnThisDevice(), enforced);
    }

    void dummyCustomization()
    {
        const ClientCustomization c = ClientCustomization::dummyClientCustomization();
        // The constructor with a size is needed because a string literal of zeros would end at its
        // first byte and give an empty array.
        const QByteArray tenZeros(10, '\0');
        QCOMPARE(c.baseColor(), QColor::fromRgba(0xFF0277A6));
        // White differs from the light base colour, which a parsed customization cannot offer, and
        // this makes the switch at the end of the test visible.
        QCOMPARE(c.baseColorDark(), std::optional<QColor>(QColor(Qt::white)));
        QCOMPARE(c.verticalBackground(), tenZeros);
        QCOMPARE(c.horizontalBackground(), tenZeros);
        QCOMPARE(c.verticalBackgroundDark(), std::optional<QByteArray>(tenZeros));
        QCOMPARE(c.horizontalBackgroundDark(), std::optional<QByteArray>(tenZeros));
        QVERIFY(!c.passwordMinimumLength() && !c.supportMail() && !c.enforceScreenlock());
        QCOMPARE(c.getBaseColor(), QColor::fromRgba(0xFF0277A6));
        // The object is const and was created while the flag was off, yet the next call returns
        // the dark colour. The flag is therefore consulted on each call and not stored at
        // creation.
        setDarkModeOn(true);
        QCOMPARE(c.getBaseColor(), QColor(Qt::white));
    }
};

KYV_TEST_GUILESS_MAIN(TestClientCustomization)
#include "test_client_customization.moc"
