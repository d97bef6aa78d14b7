// The frame's background: the picture of the page's shape (the dark one when the page is dark and the
// customization has it), decoded for the first paint and drawn at the full height.
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/transaction/transaction_page_layout.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

QByteArray png(const QColor &color, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ClientCustomization customization(bool withDarkPictures, const QByteArray &portrait = png(Qt::red, {45, 80}))
{
    ClientCustomization::Fields fields;
    fields.baseColor = QColor(0xFF0277A6);
    fields.verticalBackground = portrait;
    fields.horizontalBackground = png(Qt::green, {80, 45});
    if (withDarkPictures) {
        fields.verticalBackgroundDark = png(Qt::blue, {45, 80});
        fields.horizontalBackgroundDark = png(Qt::yellow, {80, 45});
    }
    return ClientCustomization(std::move(fields));
}

// The colour in the middle of the page as it is painted now.
QColor middleOf(TransactionPageLayout &page)
{
    const QImage shown = page.grab().toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

} // namespace

class TestTransactionPageLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }

    void pictureOfTheShape_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("withDarkPictures");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("portrait") << QSize(300, 500) << false << true << QColor(Qt::red);
        QTest::newRow("landscape") << QSize(500, 300) << false << true << QColor(Qt::green);
        QTest::newRow("portrait, dark") << QSize(300, 500) << true << true << QColor(Qt::blue);
        QTest::newRow("landscape, dark") << QSize(500, 300) << true << true << QColor(Qt::yellow);
        QTest::newRow("dark without dark pictures") << QSize(300, 500) << true << false << QColor(Qt::red);
    }

    void pictureOfTheShape()
    {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        QFETCH(bool, withDarkPictures);
        QFETCH(QColor, expected);
        TransactionPageLayout page(customization(withDarkPictures), dark);
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(middleOf(page), expected);
    }

    // Turned after its first paint: the other shape's picture is decoded and drawn, and turning back draws
    // the first one again.
    void turningDrawsThePictureOfTheNewShape()
    {
        TransactionPageLayout page(customization(false), false);
        page.resize(300, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(middleOf(page), QColor(Qt::red));
        page.resize(500, 300);
        QCOMPARE(middleOf(page), QColor(Qt::green));
        page.resize(300, 500);
        QCOMPARE(middleOf(page), QColor(Qt::red));
    }

    // A picture that cannot be decoded leaves the plain page colour.
    void undecodablePictureLeavesThePageColour()
    {
        TransactionPageLayout page(customization(false, QByteArray("not a picture")), false);
        page.resize(300, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.backgroundImage().isNull());
        QCOMPARE(middleOf(page), KyvColors::pageBackground(false));
    }
};

KYV_TEST_MAIN(TestTransactionPageLayout)
#include "test_transaction_page_layout.moc"
