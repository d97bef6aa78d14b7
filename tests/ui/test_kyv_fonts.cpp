// The typeface: its cuts loaded at the first use.
#include "support/test_main.h"
#include "ui/styles/kyv_fonts.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QResource>
#include <QTest>

using namespace Qt::StringLiterals;

class TestKyvFonts : public QObject
{
    Q_OBJECT

private slots:
    void loadsBothCuts()
    {
        QVERIFY(KyvFonts::ensureLoaded());
        QCOMPARE(KyvFonts::regularFamily(), u"Roboto"_s);
        QCOMPARE(KyvFonts::mediumFamily(), u"Roboto"_s);
        QVERIFY(QFontDatabase::families().contains(u"Roboto"_s));
        // The application's default font is the regular cut.
        QCOMPARE(QApplication::font().family(), u"Roboto"_s);
        QCOMPARE(QApplication::font().pixelSize(), 15);
        const QFontInfo medium(KyvFonts::font(18, 500));
        QCOMPARE(medium.family(), u"Roboto"_s);
        QCOMPARE(medium.weight(), 500);
        // The bold cut comes with the client, not from the system's fonts.
        QVERIFY(QFile::exists(QString::fromLatin1(KyvFonts::boldResource)));
        QCOMPARE(KyvFonts::boldFamily(), u"Roboto"_s);
        const QFontInfo bold(KyvFonts::font(18, 700));
        QCOMPARE(bold.family(), u"Roboto"_s);
        QCOMPARE(bold.weight(), 700);
    }

    // The cuts lie uncompressed in the resources, where the font engine reads them in place; compressed,
    // each start would unpack them into two copies on the heap.
    void cutsStoredForReadingInPlace()
    {
        for (const char *path : {KyvFonts::regularResource, KyvFonts::mediumResource}) {
            const QResource resource(QString::fromLatin1(path));
            QVERIFY2(resource.isValid(), path);
            QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
            QVERIFY(resource.size() > 100'000);
        }
    }
};

KYV_TEST_MAIN(TestKyvFonts)

#include "test_kyv_fonts.moc"
