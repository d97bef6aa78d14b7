// Contrast of the palette and of the services' colours: a service colour that is too dark for the dark
// page is lightened just enough to read there, and the demo services need no lightening at all.
#include "model/client_customization.h"
#include "platform/kyv_client.h"
#include "support/test_main.h"
#include "ui/styles/kyv_colors.h"

#include <QFile>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

const QColor darkPage = KyvColors::pageBackground(true);
const QColor lightPage = KyvColors::pageBackground(false);

ClientCustomization customization(const QColor &light, const QColor &dark)
{
    ClientCustomization::Fields fields;
    fields.baseColor = light;
    fields.baseColorDark = dark;
    fields.verticalBackground = QByteArray(1, '\0');
    fields.horizontalBackground = QByteArray(1, '\0');
    fields.verticalBackgroundDark = QByteArray(1, '\0');
    fields.horizontalBackgroundDark = QByteArray(1, '\0');
    return ClientCustomization(fields);
}

} // namespace

class TestKyvColors : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setDarkModeOn(false); }

    void contrastRatios_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same colour") << QColor(0x0277A6) << QColor(0x0277A6) << 1.0;
        QTest::newRow("order does not count") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        // The outline buttons' text of a service whose dark colour is its light one.
        QTest::newRow("service blue on the dark page") << QColor(0x0277A6) << darkPage << 2.33;
        QTest::newRow("service blue on white") << QColor(0x0277A6) << lightPage << 5.01;
        QTest::newRow("white on the dark page") << QColor(Qt::white) << darkPage << 11.69;
        QTest::newRow("alpha is not looked at") << QColor::fromRgba(0x00000000) << QColor(Qt::white) << 21.0;
    }
    void contrastRatios()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(KyvColors::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(KyvColors::contrastRatio(a, b))));
    }

    // A readable colour stays as it is; any other is mixed towards white (dark background) or black
    // (light background) until it just reads, keeping its alpha.
    void readableOn_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("white on the dark page") << QColor(Qt::white) << darkPage << true;
        QTest::newRow("light blue on the dark page") << QColor(0x4FC3F7) << darkPage << true;
        QTest::newRow("service blue on white") << QColor(0x0277A6) << lightPage << true;
        QTest::newRow("service blue on the dark page") << QColor(0x0277A6) << darkPage << false;
        QTest::newRow("orange on the dark page") << QColor(0xD9541E) << darkPage << false;
        QTest::newRow("black on the dark page") << QColor(Qt::black) << darkPage << false;
        QTest::newRow("pure blue on the dark page") << QColor(Qt::blue) << darkPage << false;
        QTest::newRow("the page's own colour") << darkPage << darkPage << false;
        QTest::newRow("yellow on white") << QColor(0xFFEB3B) << lightPage << false;
        QTest::newRow("half transparent blue") << QColor::fromRgba(0x800277A6) << darkPage << false;
    }
    void readableOn()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, background);
        QFETCH(bool, unchanged);
        const QColor readable = KyvColors::readableOn(color, background);
        const qreal contrast = KyvColors::contrastRatio(readable, background);
        QVERIFY2(contrast >= KyvColors::minimumTextContrast, qPrintable(QString::number(contrast)));
        QCOMPARE(readable.alpha(), color.alpha());
        if (unchanged) {
            QCOMPARE(readable, color);
            return;
        }
        // Just enough: not far beyond the minimum, and lighter on the dark page, darker on white.
        QVERIFY2(contrast < KyvColors::minimumTextContrast + 0.25, qPrintable(QString::number(contrast)));
        const bool lighter = KyvColors::relativeLuminance(readable) > KyvColors::relativeLuminance(color);
        QCOMPARE(lighter, background == darkPage);
    }

    void invalidColourStaysInvalid()
    {
        QVERIFY(!KyvColors::readableOn(QColor(), darkPage).isValid());
        QVERIFY(!KyvColors::serviceColor(QColor(), true).isValid());
        QVERIFY(!KyvColors::readableOn(QColor(u"not a colour"_s), darkPage).isValid());
    }

    // Light pages show the service's colour as it is given; dark pages a readable form of its dark colour.
    void serviceColour_data()
    {
        QTest::addColumn<bool>("darkModeFlag");
        QTest::addColumn<QColor>("dark");
        QTest::addColumn<bool>("lightened");
        QTest::newRow("light, too dark for a dark page") << false << QColor(0x0277A6) << false;
        QTest::newRow("dark, readable") << true << QColor(0x4FC3F7) << false;
        QTest::newRow("dark, too dark") << true << QColor(0x0277A6) << true;
    }
    void serviceColour()
    {
        QFETCH(bool, darkModeFlag);
        QFETCH(QColor, dark);
        QFETCH(bool, lightened);
        setDarkModeOn(darkModeFlag);
        const ClientCustomization service = customization(QColor(0x0277A6), dark);
        const QColor shown = KyvColors::serviceColor(service);
        QCOMPARE(shown == service.getBaseColor(), !lightened);
        QVERIFY(KyvColors::contrastRatio(shown, KyvColors::pageBackground(darkModeFlag)) >=
                KyvColors::minimumTextContrast);
        QCOMPARE(KyvColors::serviceColor(service.getBaseColor(), false), service.getBaseColor());
    }

    // The stand-in engine's demo services that offer dark pages give a dark colour that reads there.
    void demoServicesReadOnTheDarkPage()
    {
        QFile file(QStringLiteral(KYV_SOURCE_DIR "/engine/data/demo_services.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const nlohmann::json demo = nlohmann::json::parse(file.readAll().toStdString());
        int darkServices = 0;
        for (const nlohmann::json &service : demo.at("services")) {
            const nlohmann::json &look = service.at("customization");
            if (!look.contains("lumex.verticalBackgroundDark") ||
                !look.contains("lumex.horizontalBackgroundDark"))
                continue;
            ++darkServices;
            const std::string dark =
                look.value("lumex.baseColorDark", look.at("lumex.baseColor").get<std::string>());
            const QColor colour(QString::fromStdString(dark));
            QVERIFY(colour.isValid());
            const qreal contrast = KyvColors::contrastRatio(colour, darkPage);
            QVERIFY2(
                contrast >= KyvColors::minimumTextContrast,
                qPrintable(QString::fromStdString(service.at("id").get<std::string>() + " " + dark + " ") +
                           QString::number(contrast)));
            QCOMPARE(KyvColors::serviceColor(colour, true), colour);
        }
        QCOMPARE(darkServices, 2);
    }
};

KYV_TEST_MAIN(TestKyvColors)
#include "test_kyv_colors.moc"
