#include "support/test_main.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/kyv_fonts.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/filled_icon_button.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/buttons/outlined_text_button.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// These are initialised before main() creates the application, so KyvColors::color() has to work
// without one.
const QColor white = KyvColors::color(KyvColors::white);
const QColor darkBlueGrey = KyvColors::color(KyvColors::darkBlueGrey);
const QColor accentBlue = KyvColors::color(KyvColors::accentBlue);

// The button drawn at 200 x 48.
QImage render(KyvButton &button)
{
    button.resize(200, button.heightForWidth(200));
    QImage image(button.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined memory. Starting from transparent means that pixels the button
    // leaves unpainted fail the alpha check in pixelsNear().
    image.fill(Qt::transparent);
    button.render(&image);
    return image;
}

// How many pixels of `image` are close to `color`.
int pixelsNear(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by up to 23, which admits slightly blended edge pixels: for
            // white, each channel must be at least 232. The alpha limit drops mostly transparent
            // pixels, whose colour says little.
            if (c.alpha() > 200 && qAbs(c.red() - color.red()) < 24 && qAbs(c.green() - color.green()) < 24 &&
                qAbs(c.blue() - color.blue()) < 24)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestButtons : public QObject
{
    Q_OBJECT

private slots:
    // If this fails, Qt Test runs none of the other tests, so none of them measures a substitute
    // font.
    void initTestCase() { QVERIFY(KyvFonts::ensureLoaded()); }

    void robotoFromTheResources()
    {
        // Id 0 is the first font registered with the application, so this relies on the loading in
        // initTestCase().
        QVERIFY(!QFontDatabase::applicationFontFamilies(0).isEmpty());
        const QFont header = Styles::h1HeaderGray().font();
        // QFontInfo describes the font actually matched, whereas QFont only repeats the request. A
        // missing Roboto would therefore show up here as another family.
        QCOMPARE(QFontInfo(header).family(), u"Roboto"_s);
        QCOMPARE(header.pixelSize(), 20);
        QCOMPARE(header.weight(), QFont::Medium);
        QCOMPARE(QFontInfo(Styles::bodyGray().font()).styleName(), u"Regular"_s);
        QCOMPARE(QFontInfo(Styles::bodyMediumDark().font()).styleName(), u"Medium"_s);
        // Qt keeps the spacing in 64ths of a pixel, so 0.4 is not stored exactly; 25/64 = 0.391
        // and 26/64 = 0.406 both pass.
        QVERIFY(qAbs(Styles::materialDrawerHeader().font().letterSpacing() - 0.4) < 0.02);
        QVERIFY(!Styles::bodyPrimary().color);
    }

    // The colours of each kind in both palettes: background, text, outline.
    void looks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("outline");
        const QColor red = KyvColors::color(KyvColors::errorRed);
        QTest::newRow("filled, dark") << u"filled"_s << true << white << darkBlueGrey << white;
        QTest::newRow("filled, light") << u"filled"_s << false << accentBlue << white << accentBlue;
        QTest::newRow("outlined, dark") << u"outlined"_s << true << darkBlueGrey << white << white;
        QTest::newRow("outlined, light") << u"outlined"_s << false << white << accentBlue << accentBlue;
        // The red replaces text and outline only; the background stays that of the plain outlined
        // button in the same palette.
        QTest::newRow("outlined in red, dark") << u"outlined red"_s << true << darkBlueGrey << red << red;
        QTest::newRow("outlined in red, light") << u"outlined red"_s << false << white << red << red;
    }
    void looks()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        QFETCH(QColor, background);
        QFETCH(QColor, foreground);
        QFETCH(QColor, outline);
        // Held through the base class so that one set of checks serves all kinds. The actions are
        // empty functions, as nothing is clicked here.
        std::unique_ptr<KyvButton> button;
        if (kind == u"filled"_s)
            button = std::make_unique<FilledTextButton>(u"Scan"_s, std::function<void()>(), dark);
        else if (kind == u"outlined"_s)
            button =
                std::make_unique<OutlinedTextButton>(u"Scan"_s, std::function<void()>(), std::nullopt, dark);
        else
            button = std::make_unique<OutlinedTextButton>(u"Scan"_s, std::function<void()>(),
                                                          KyvColors::color(KyvColors::errorRed), dark);
        QCOMPARE(button->look().background, background);
        QCOMPARE(button->look().foreground, foreground);
        QCOMPARE(button->look().outline, outline);
        // And so they are drawn: mostly background, some text pixels.
        const QImage image = render(*button);
        // At 200 x 48 the image has 9600 pixels, so more than 4800 must show the background. For
        // the outlined kinds the count below includes the outline too, since it shares the text's
        // colour.
        QVERIFY(pixelsNear(image, background) > image.width() * image.height() / 2);
        QVERIFY(pixelsNear(image, foreground) > 20);
    }

    void pictureButtons()
    {
        const KyvOutlinedButton plain({}, u"Close"_s, accentBlue, white);
        QVERIFY(plain.iconAsset().isEmpty());
        const KyvOutlinedButton withPicture(u"assets/icons/cancel.svg"_s, u" Cancel"_s, accentBlue, white);
        QCOMPARE(withPicture.iconAsset(), u"assets/icons/cancel.svg"_s);
        // The picture takes room beside the text.
        QVERIFY(withPicture.sizeHint().width() > plain.sizeHint().width());
        // The leading space in " Cancel" sets the text off from the picture; it must not reach the
        // accessible name.
        QCOMPARE(withPicture.accessibleName(), u"Cancel"_s);

        FilledIconButton confirm(u" Confirm"_s, accentBlue, white, accentBlue);
        QCOMPARE(confirm.iconAsset(), u"assets/icons/check.svg"_s);
        // The check mark is tinted in the foreground colour: white pixels left of the text.
        const QImage image = render(confirm);
        // Left edge of the text if it were centred alone in the 200 pixels: a text 60 wide would
        // start at 70. Background and outline are both blue, so white in the strip before it comes
        // from the check mark.
        const int textLeft = (200 - QFontMetrics(confirm.font()).horizontalAdvance(u" Confirm"_s)) / 2;
        QVERIFY(pixelsNear(image.copy(0, 0, textLeft, image.height()), white) > 10);
    }

    // Buttons keep 15 above and below their text and wrap a text too long for their width.
    void sizes()
    {
        FilledTextButton button(u"Create E-Mail with log data"_s, {}, false);
        const int lineHeight = QFontMetrics(button.font()).height();
        // At 400 the text fits on one line; at 90 it has to wrap, and each further line adds one
        // line height between the same margins.
        QCOMPARE(button.heightForWidth(400), 15 + lineHeight + 15);
        QVERIFY(button.heightForWidth(90) >= 15 + 2 * lineHeight + 15);
        // A fixed width would keep layouts from narrowing or widening the button, and the wrapping
        // would never come into play.
        QVERIFY(button.sizePolicy().horizontalPolicy() != QSizePolicy::Fixed);
    }

    void actionRunsOnClickAndKeys_data()
    {
        QTest::addColumn<int>("key"); // 0: mouse click
        QTest::newRow("click") << 0;
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }
    void actionRunsOnClickAndKeys()
    {
        QFETCH(int, key);
        // Declared before the button because the action holds a reference to it; locals are
        // destroyed in reverse order, so the counter outlives the button.
        int runs = 0;
        FilledTextButton button(
            u"Go"_s, [&runs] { ++runs; }, false);
        button.resize(200, 48);
        button.show();
        // Focus and key events need a window that is really on screen, so the test waits for it
        // before sending any input.
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        if (key == 0) {
            QTest::mouseClick(&button, Qt::LeftButton);
        } else {
            button.setFocus();
            QTest::keyClick(&button, Qt::Key(key));
        }
        QCOMPARE(runs, 1);
        // Escape is not for buttons: it reaches the dialog or screen around them.
        QTest::keyClick(&button, Qt::Key_Escape);
        // Still one run: Escape must not trigger the action.
        QCOMPARE(runs, 1);
    }
};

KYV_TEST_MAIN(TestButtons)
#include "test_buttons.moc"
