// The rows of the menu and settings pages: a menu row answers a click and the keyboard and is named for
// screen readers; a switch row flips by its switch (click, Space, Enter) and by a click on its text,
// and its switch is named by the row's text. The switch's track is accent blue only while on. Radio rows
// exclude each other, select by a click anywhere on them or by Enter, and show the accent only while
// selected.

#include "support/test_main.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/kyv_switch.h"
#include "ui/widgets/menu_row.h"
#include "ui/widgets/radio_row.h"
#include "ui/widgets/switch_row.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
bool hasColor(QWidget &widget, const QColor &color)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}
} // namespace

class TestMenuAndSwitchRows : public QObject
{
    Q_OBJECT

private slots:
    void menuRow_data()
    {
        QTest::addColumn<int>("key"); // 0: a click
        QTest::newRow("click") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void menuRow()
    {
        QFETCH(int, key);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *row = new MenuRow(u"Proxy"_s, false);
        layout->addWidget(row);
        window.resize(360, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(row->accessibleName(), u"Proxy"_s);
        QVERIFY(row->focusPolicy() & Qt::TabFocus);
        QVERIFY(row->height() >= 52);
        QSignalSpy clicked(row, &QAbstractButton::clicked);
        if (key == 0) {
            QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 20, row->height() / 2));
        } else {
            row->setFocus(Qt::TabFocusReason);
            QTest::keyClick(row, Qt::Key(key));
        }
        QCOMPARE(clicked.count(), 1);
    }

    // Inside 10 of space, the text takes ten parts of the row's width and the arrow one, centred in it.
    void menuRowParts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("indent");
        QTest::newRow("desktop window") << 550 << MenuRow::defaultIndent;
        QTest::newRow("phone") << 412 << MenuRow::defaultIndent;
        QTest::newRow("no indent") << 360 << 0;
    }
    void menuRowParts()
    {
        QFETCH(int, width);
        QFETCH(int, indent);
        MenuRow row(u"Information"_s, false, indent);
        row.resize(width, row.heightForWidth(width));
        const double part = (width - 2 * 10) / 11.0;
        const QRect text = row.textArea();
        const QRect arrow = row.arrowArea();
        QCOMPARE(text.left(), 10 + indent);
        QVERIFY2(qAbs(text.right() + 1 - (width - 10 - part)) <= 1,
                 qPrintable(QString::number(text.right())));
        QCOMPARE(arrow.size(), QSize(16, 16));
        QVERIFY2(qAbs(arrow.center().x() + 0.5 - (width - 10 - part / 2)) <= 1,
                 qPrintable(QString::number(arrow.center().x())));
        QCOMPARE(arrow.top(), (row.height() - 1 - 16) / 2);
    }

    void switchRow()
    {
        SwitchRow row(u"Connectivity check"_s, false);
        row.resize(360, 60);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        KyvSwitch *toggle = row.switchButton();
        QCOMPARE(toggle->accessibleName(), u"Connectivity check"_s);
        QVERIFY(toggle->isCheckable());
        QVERIFY(!toggle->isChecked());
        const QColor accent = KyvColors::color(KyvColors::accentBlue);
        QVERIFY(!hasColor(*toggle, accent));

        QSignalSpy toggled(toggle, &QAbstractButton::toggled);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(toggle->isChecked());
        QVERIFY(hasColor(*toggle, accent));
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        QVERIFY(!toggle->isChecked());
        QTest::keyClick(toggle, Qt::Key_Return);
        QVERIFY(toggle->isChecked());
        QTest::mouseClick(&row, Qt::LeftButton, {}, row.label()->geometry().center());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(toggled.count(), 4);

        // A switch that is turned off for now (its setting still loading) ignores the text too.
        toggle->setEnabled(false);
        QTest::mouseClick(&row, Qt::LeftButton, {}, row.label()->geometry().center());
        QVERIFY(!toggle->isChecked());
    }

    void radioRows()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new RadioRow(u"No proxy"_s, false);
        auto *second = new RadioRow(u"Use system proxy settings"_s, false);
        layout->addWidget(first);
        layout->addWidget(second);
        window.resize(360, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(QAccessible::queryAccessibleInterface(second)->role(), QAccessible::RadioButton);
        QCOMPARE(second->accessibleName(), u"Use system proxy settings"_s);
        const QColor accent = KyvColors::color(KyvColors::accentBlue);
        QVERIFY(!hasColor(*first, accent));

        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() - 5, first->height() / 2));
        QVERIFY(first->isChecked());
        QVERIFY(hasColor(*first, accent));
        second->setFocus(Qt::TabFocusReason);
        QTest::keyClick(second, Qt::Key_Return);
        QVERIFY(second->isChecked());
        QVERIFY(!first->isChecked());
        QVERIFY(!hasColor(*first, accent));
    }
};

KYV_TEST_MAIN(TestMenuAndSwitchRows)
#include "test_menu_and_switch_rows.moc"
