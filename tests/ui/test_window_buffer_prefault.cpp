#include "ui/window_buffer_prefault.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {
// A window that fills itself with one colour.
class ColourWindow : public QWidget
{
public:
    explicit ColourWindow(QColor colour) : _colour(colour) { resize(320, 240); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), _colour); }

private:
    QColor _colour;
};

QRgb pixelOfBuffer(QWidget &window, QPoint at)
{
    const auto *image = dynamic_cast<QImage *>(window.backingStore()->paintDevice());
    return image ? image->pixel(at) : 0;
}
} // namespace

// Mapping in a window's buffer ahead of its first paint changes nothing the window shows.
class TestWindowBufferPrefault : public QObject
{
    Q_OBJECT

private slots:
    void firstPaintIsAsWithout()
    {
        ColourWindow window(Qt::red);
        window.show();
        std::future<void> prefault = WindowBufferPrefault::start(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (prefault.valid())
            prefault.wait();
        QTRY_COMPARE(window.grab().toImage().pixel(160, 120), QColor(Qt::red).rgb());
    }

    // On a buffer that holds a picture already, the worker maps pages in without writing to them.
    void paintedContentIsKept()
    {
        ColourWindow window(Qt::blue);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(pixelOfBuffer(window, {10, 10}), QColor(Qt::blue).rgb());
        std::future<void> prefault = WindowBufferPrefault::start(&window);
        if (prefault.valid())
            prefault.wait();
        QCOMPARE(pixelOfBuffer(window, {10, 10}), QColor(Qt::blue).rgb());
        QCOMPARE(pixelOfBuffer(window, {319, 239}), QColor(Qt::blue).rgb());
    }

    void nothingForAWindowNotShown() { QVERIFY(!WindowBufferPrefault::start(nullptr).valid()); }
};

QTEST_MAIN(TestWindowBufferPrefault)
#include "test_window_buffer_prefault.moc"
