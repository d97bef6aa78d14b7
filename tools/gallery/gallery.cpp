// Renders every shared widget and dialog, in light and in dark, to PNG files for looking at:
//     gallery OUT_DIR [NAME_FILTER]
// Each scene is drawn in the 550 x 700 main window on the offscreen platform and saved as
// OUT_DIR/<scene>_light.png and OUT_DIR/<scene>_dark.png. Text that does not fit is reported on standard
// error, and the exit code is 1 then.

#include "camera_scenes.h"
#include "gallery_checks.h"
#include "gallery_input_fields.h"
#include "gallery_scene.h"
#include "history_scenes.h"
#include "home_scenes.h"
#include "information_scenes.h"
#include "pending_scenes.h"
#include "proxy_scenes.h"
#include "request_dialog_scenes.h"
#include "settings_scenes.h"
#include "support_scenes.h"
#include "token_scenes.h"
#include "transaction_scenes.h"

#include "app/kyv_client_application.h"
#include "platform/kyv_client.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/kyv_fonts.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/filled_icon_button.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/buttons/outlined_text_button.h"
#include "ui/widgets/dialogs/confirmation_dialog.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/logo_disc.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/tooltip_widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Scene = GalleryScene;

// The label has no parent here; the layout that later receives it reparents it, so a label that is
// never added would leak. With wrap on, text wider than the page grows downwards instead of
// widening the content.
QLabel *styledLabel(const QString &text, const TextStyle &style, bool wrap = true)
{
    auto *label = new QLabel(text);
    label->setWordWrap(wrap);
    style.applyTo(label);
    return label;
}

// Since w already has its layout, addWidget makes each child a child of w, and deleting w deletes
// them all. The margins are zero so that nested columns and rows do not add up their indents; only
// the page frame pads.
QWidget *column(const QList<QWidget *> &widgets, int spacing = 15)
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : widgets)
        layout->addWidget(child);
    return w;
}

QWidget *row(const QList<QWidget *> &widgets, int spacing = 15)
{
    auto *w = new QWidget;
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Stretch 1 for each child gives all of them the same share of the width as far as their
    // minimum sizes allow, so two buttons split the row in halves.
    for (QWidget *child : widgets)
        layout->addWidget(child, 1);
    return w;
}

// The content goes into the frame's scrolling part and may therefore be taller than the window.
// findClippedText does not test widgets inside a scroll area against the window's edges, so a long
// page is not reported for its length.
PageFrame *page(const QString &title, bool dark, QWidget *content)
{
    auto *frame = new PageFrame(title, dark);
    frame->setScrollableContent(content);
    return frame;
}

// A filled box in one colour with its name.
class Swatch : public QWidget
{
public:
    Swatch(const QString &name, QRgb color, bool dark) : _name(name), _color(color), _dark(dark)
    {
        // The fixed vertical policy takes the height from sizeHint, 44 px, while the expanding
        // horizontal policy lets the swatches fill their grid columns beyond the preferred 120 px.
        setMinimumHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {120, 44}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KyvColors::foreground(_dark), 1));
        // QColor::fromRgba keeps the alpha byte; constructing a QColor straight from a QRgb would
        // drop it and draw a translucent colour as opaque.
        p.setBrush(QColor::fromRgba(_color));
        // A 1 px pen is centred on its path, so the path is moved in by half a pixel on each side.
        // With a width of 120 it runs from 0.5 to 119.5 and the outline covers 0 to 120, sharp and
        // not cut off at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        const QColor c = QColor::fromRgba(_color);
        // Lightness is the mean of the largest and smallest channel, from 0 to 1. A colour with
        // channels 0xF0, 0xF0, 0xF0 has 0.94 and gets dark text; one with 0x80 in each has 0.5 and
        // gets white text.
        p.setPen(c.lightnessF() > 0.6 ? QColor::fromRgba(KyvColors::darkBlueGrey) : QColor(Qt::white));
        p.setFont(Styles::tinyMediumDark().font());
        // toUpper binds to the hex part alone, so the name keeps its case. Eight digits padded
        // with zeros give alpha, red, green and blue: 0xFF0277A6 is printed as #FF0277A6, and a
        // colour with alpha 0 still shows its leading 00.
        p.drawText(rect(), Qt::AlignCenter,
                   _name + u"\n"_s + u"#%1"_s.arg(_color, 8, 16, QLatin1Char('0')).toUpper());
    }

private:
    QString _name;
    QRgb _color;
    bool _dark;
};

// The logo disc of the home screen with one of the pictures, the picture two thirds of the disc.
LogoDisc *pictureDisc(const QString &asset, bool dark, int diameter)
{
    auto *disc = new LogoDisc(asset, dark);
    // The factor 2.0 keeps the division in floating point. A disc of 140 gets a picture of 93
    // (93.33 rounded), one of 210 a picture of 140.
    disc->setSizes(diameter, qRound(diameter * 2.0 / 3.0));
    return disc;
}

// Puts the grid of swatches above one sample line per text style. Each sample paints its own
// background, because the light and dark variants of a style stand side by side here whatever the
// mode is.
QWidget *stylesContent(bool dark)
{
    auto *swatches = new QWidget;
    auto *grid = new QGridLayout(swatches);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const QList<std::pair<QString, QRgb>> colors{
        {u"dark blue-grey"_s, KyvColors::darkBlueGrey}, {u"panel grey"_s, KyvColors::panelGrey},
        {u"light grey"_s, KyvColors::lightGrey},        {u"very light grey"_s, KyvColors::veryLightGrey},
        {u"accent blue"_s, KyvColors::accentBlue},      {u"pressed grey"_s, KyvColors::pressedGrey},
    };
    // Three swatches to a row: the fifth colour, i = 4, lands in row 1, column 1. The grid lives
    // in a widget of its own so that the whole block can be the first entry of the column below.
    for (int i = 0; i < colors.size(); ++i)
        grid->addWidget(new Swatch(colors[i].first, colors[i].second, dark), i / 3, i % 3);

    QList<QWidget *> samples{swatches};
    // bodyPrimary is the one entry that gets its colour here, the foreground of the current mode.
    // That is why it is later drawn on the page background, not on plain white or dark blue-grey.
    const QList<std::pair<QString, TextStyle>> styles{
        {u"h1HeaderGray"_s, Styles::h1HeaderGray()},
        {u"h1HeaderWhite"_s, Styles::h1HeaderWhite()},
        {u"bodyMediumDark"_s, Styles::bodyMediumDark()},
        {u"bodyMediumWhite"_s, Styles::bodyMediumWhite()},
        {u"bodyGray"_s, Styles::bodyGray()},
        {u"bodyWhite"_s, Styles::bodyWhite()},
        {u"bodyPrimary"_s, Styles::bodyPrimary().withColor(KyvColors::foreground(dark))},
        {u"tinyMediumDark"_s, Styles::tinyMediumDark()},
        {u"tinyMediumWhite"_s, Styles::tinyMediumWhite()},
        {u"tinyGray"_s, Styles::tinyGray()},
        {u"tinyWhite"_s, Styles::tinyWhite()},
        {u"materialDrawerHeader"_s, Styles::materialDrawerHeader()},
    };
    for (const auto &[name, style] : styles) {
        // White styles on the dark page colour, the others on white, so each can be read.
        const bool whiteText = style.color && style.color->lightnessF() > 0.9;
        auto *label = styledLabel(name + u" \u2013 Zugangsschl\u00fcssel 0123"_s, style);
        // A label does not fill its background by itself; without this the Window colour set below
        // would have no effect and white text would stand on the page colour.
        label->setAutoFillBackground(true);
        label->setContentsMargins(8, 4, 8, 4);
        QPalette pal = label->palette();
        // The check by name comes first, so bodyPrimary follows the page even in dark mode, where
        // its foreground might otherwise pass as white text. Changing that name in the list above
        // without changing it here sends the sample to the other two cases.
        pal.setColor(QPalette::Window, name == u"bodyPrimary"_s ? KyvColors::pageBackground(dark)
                                       : whiteText              ? KyvColors::color(KyvColors::darkBlueGrey)
                                                                : KyvColors::color(KyvColors::white));
        label->setPalette(pal);
        samples << label;
    }
    return column(samples, 6);
}

QWidget *buttonsContent(bool dark)
{
    auto *longText =
        new FilledTextButton(u"Create E-Mail with log data, a text long enough to wrap"_s, {}, dark);
    // Alpha 51 of 255 is black at 20 %, and the last colour is fully transparent. The button
    // stands beside an outlined one in the second row, to be compared with the fully coloured pair
    // above.
    auto *faded = new FilledIconButton(u" Confirm"_s, KyvColors::color(KyvColors::pressedGrey),
                                       QColor(0, 0, 0, 51), QColor(0, 0, 0, 0));
    auto *focused = new OutlinedTextButton(u"Focused"_s, {}, std::nullopt, dark);
    // The buttons scene finds the button by this name to give it the focus. If the two names
    // differ, the lookup returns null and the picture is silently drawn without a focused button.
    focused->setObjectName(u"focusedButton"_s);
    const QColor foreground = KyvColors::foreground(dark);
    auto *icons = new QWidget;
    auto *iconRow = new QHBoxLayout(icons);
    iconRow->setContentsMargins(0, 0, 0, 0);
    for (const QString &name : {u"delete"_s, u"refresh"_s, u"info"_s, u"visibility"_s, u"visibility_off"_s})
        iconRow->addWidget(new KyvIconButton(u"assets/icons/%1.svg"_s.arg(name), name, foreground));
    // The stretch takes up the rest of the row, so the icon buttons stay together at the left
    // instead of being spread over the full width.
    iconRow->addStretch(1);
    return column({
        new FilledTextButton(u"FilledTextButton"_s, {}, dark),
        new OutlinedTextButton(u"OutlinedTextButton"_s, {}, std::nullopt, dark),
        new OutlinedTextButton(u"OutlinedTextButton with colour"_s, {}, KyvColors::color(KyvColors::errorRed),
                               dark),
        row({new KyvOutlinedButton(u"assets/icons/cancel.svg"_s, u" Cancel"_s, KyvColors::accent(dark),
                                   KyvColors::pageBackground(dark)),
             new FilledIconButton(u" Confirm"_s, KyvColors::accent(dark), KyvColors::onAccent(dark),
                                  KyvColors::accent(dark))}),
        row({new KyvOutlinedButton({}, u"Close"_s, KyvColors::accent(dark), KyvColors::pageBackground(dark)),
             faded}),
        longText,
        focused,
        icons,
    });
}

// Lists the icons from the compiled-in resources, so a new SVG file appears without a change here.
// The order is by name, and with no match the grid stays empty.
QWidget *iconsContent(bool dark)
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(10);
    const QStringList files = QDir(u":/assets/icons"_s).entryList({u"*.svg"_s}, QDir::Files, QDir::Name);
    const QColor color = KyvColors::foreground(dark);
    for (int i = 0; i < files.size(); ++i) {
        auto *picture = new QLabel;
        // KyvAssets takes the path without the ":/" prefix that QDir needs above. The colour
        // passed along is the foreground of the mode, which keeps the icons visible on either
        // page.
        picture->setPixmap(KyvAssets::pixmap(u"assets/icons/"_s + files[i], QSize(32, 32), color));
        picture->setAlignment(Qt::AlignCenter);
        // Dropping four characters removes the suffix: delete.svg becomes delete. Wrapping is off,
        // so findClippedText measures this label by its width and not by its height.
        auto *name = styledLabel(QString(files[i]).chopped(4), Styles::tiny(dark).withSize(10), false);
        name->setAlignment(Qt::AlignCenter);
        auto *cell = column({picture, name}, 2);
        // Five cells to a row: i = 7 goes to row 1, column 2.
        layout->addWidget(cell, i / 5, i % 5);
    }
    return grid;
}

QWidget *picturesContent(bool dark)
{
    // The suffix is appended to a path without extension, so each picture used on a disc must
    // exist both as NAME.png and as NAME_white.png.
    const QString suffix = dark ? u"_white.png"_s : u".png"_s;
    auto *morvane = new QLabel;
    morvane->setObjectName(u"morvaneLogo"_s);
    // With the default width of 550 the logo is 330 wide. The box is four times as wide as high,
    // and the integer division drops the remainder: 330 / 4 gives 82.
    const int width = qRound(MainWindow::defaultWidth * 0.6);
    morvane->setPixmap(KyvAssets::pixmap(u"assets/images/morvane_logo.svg"_s, QSize(width, width / 4)));
    return column({
        row({pictureDisc(u"assets/images/tarvossa_logo"_s + suffix, dark, 140),
             pictureDisc(u"assets/images/protection"_s + suffix, dark, 140),
             pictureDisc(u"assets/images/easy_to_use"_s + suffix, dark, 140)},
            10),
        styledLabel(u"The logo disc of the home screen, 30 % of the window height:"_s, Styles::body(dark)),
        pictureDisc(u"assets/images/tarvossa_logo"_s + suffix, dark, qRound(MainWindow::defaultHeight * 0.3)),
        styledLabel(u"The publisher's logo, 60 % of the window width:"_s, Styles::body(dark)),
        morvane,
    });
}

// Backdrop for the dialog scenes in this list. They install it as the root widget first and then
// open the dialog through the navigator, so that there is something for the barrier to cover.
QWidget *plainPage(bool dark)
{
    return page(
        u"Activity history"_s, dark,
        column({styledLabel(u"A page behind the dialog."_s, Styles::bodyMedium(dark)),
                styledLabel(u"Its content is covered by the modal barrier while the dialog is open."_s,
                            Styles::body(dark))}));
}

QList<Scene> scenes()
{
    QList<Scene> list{
        {u"styles"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(page(u"Palette and text styles"_s, dark, stylesContent(dark)));
         }},
        {u"buttons"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(page(u"Buttons"_s, dark, buttonsContent(dark)));
             if (auto *focused = w.findChild<QWidget *>(u"focusedButton"_s))
                 focused->setFocus();
         }},
        {u"page_frame"_s,
         [](MainWindow &w, bool dark) {
             auto *menu = new TitleBar(u"Settings"_s, dark, TitleBar::Leading::Menu);
             menu->addAction(
                 new KyvIconButton(u"assets/icons/delete.svg"_s, u"Delete"_s, KyvColors::foreground(dark)));
             auto *left = new TitleBar(u"Privacy"_s, dark, TitleBar::Leading::Back);
             left->setCentred(false);
             auto *none = new TitleBar(u"Missing Screen Lock"_s, dark, TitleBar::Leading::None);
             auto *refresh = new TitleBar(u"Access keys"_s, dark, TitleBar::Leading::Back);
             refresh->addAction(new KyvIconButton(u"assets/icons/refresh.svg"_s, u"Refresh"_s,
                                                  KyvColors::color(KyvColors::accentBlue)));
             w.setRootWidget(
                 page(u"A title far too long for the title bar of this window is shrunk to fit"_s, dark,
                      column({menu, left, none, refresh,
                              styledLabel(u"Body text in the page frame, padded 20 left and right and "
                                          u"30 above and below."_s,
                                          Styles::body(dark))})));
         }},
        {u"confirmation_dialog"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(plainPage(dark));
             w.navigator()->showDialog(new ConfirmationDialog(u"Delete activity history?"_s, dark));
         }},
        {u"kyv_dialog"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(plainPage(dark));
             w.navigator()->showDialog(new KyvDialog(
                 u"Invalid QR code"_s,
                 u"The scanned QR code is not valid. Please scan the QR code of the service again. 700005"_s,
                 dark));
         }},
        {u"kyv_dialog_button_colour"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(plainPage(dark));
             w.navigator()->showDialog(
                 new KyvDialog(u"No access key for the service Demo Bank"_s,
                               u"If an USB hardware token is used, please make sure that it "
                               u"is inserted correctly. 700001"_s,
                               dark, QColor::fromRgb(0x8E, 0x24, 0xAA)));
         }},
        {u"kyv_dialog_long"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(plainPage(dark));
             QString message;
             for (int i = 1; i <= 40; ++i)
                 message += u"Line %1 of a message far longer than the window. "_s.arg(i);
             w.navigator()->showDialog(new KyvDialog(u"A long message"_s, message + u"799999"_s, dark));
         }},
        {u"tooltip"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(plainPage(dark));
             w.navigator()->showDialog(
                 new TooltipWidget(u"Enter the user name that your service gave you when you "
                                   u"registered. It is not your e-mail address."_s,
                                   KyvColors::color(KyvColors::accentBlue)));
         }},
        {u"loading"_s,
         [](MainWindow &w, bool dark) {
             auto *frame = new PageFrame(u"Open Source"_s, dark);
             auto *animation = new LoadingAnimationWidget;
             animation->freezeAt(0.3);
             frame->setContent(animation);
             w.setRootWidget(frame);
         }},
        {u"loading_dialog"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(plainPage(dark));
             auto *animation = new LoadingAnimationWidget;
             animation->freezeAt(0.6);
             DialogOptions options;
             options.widthFraction = 1.0;
             options.heightFraction = 1.0;
             w.navigator()->showDialog(animation, options);
         }},
        {u"scroll_view"_s,
         [](MainWindow &w, bool dark) {
             QList<QWidget *> rows;
             for (int i = 1; i <= 40; ++i)
                 rows << styledLabel(u"Row %1 of a long page"_s.arg(i), Styles::bodyMedium(dark));
             auto *frame = page(u"Scroll hints"_s, dark, column(rows));
             w.setRootWidget(frame);
             w.resize(MainWindow::defaultWidth, MainWindow::defaultHeight);
             QApplication::processEvents();
             if (auto *view = frame->findChild<ScrollViewWithIndicators *>()) {
                 QScrollBar *bar = view->scrollArea()->verticalScrollBar();
                 bar->setValue(bar->maximum() / 2);
             }
         }},
        {u"icons"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(page(u"Icons"_s, dark, iconsContent(dark)));
         }},
        {u"pictures"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(page(u"Pictures"_s, dark, picturesContent(dark)));
         }},
    };
    list += inputFieldScenes();
    list += requestDialogScenes();
    list += transactionScenes();
    list += homeScenes();
    list += tokenScenes();
    list += historyScenes();
    list += pendingScenes();
    list += settingsScenes();
    list += proxyScenes();
    list += supportScenes();
    list += informationScenes();
    list += cameraScenes();
    return list;
}

// Runs the event loop for at least ms milliseconds so that layouts, repaints and short timers get
// their turn. It does not stop early when nothing is pending, and with 0 it handles no events at
// all.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves deleteLater requests undone while no event loop is running, and
        // this program never calls exec. Without this line such objects would pile up and could
        // still be there in the picture.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The request scenes keep their database, preferences and engine state in a scratch folder.
    const QTemporaryDir scratch;
    qputenv("XDG_DATA_HOME", QDir(scratch.path()).filePath(u"data"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(scratch.path()).filePath(u"config"_s).toUtf8());
    qputenv("TARVOSSA_SIM_HOME", QDir(scratch.path()).filePath(u"engine"_s).toUtf8());
    QApplication app(argc, argv);
    KYVClientApplication::setApplicationNames();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3 || args[1].startsWith(u'-')) {
        err << "usage: gallery OUT_DIR [NAME_FILTER]\n";
        return args.size() == 2 && (args[1] == u"--help"_s || args[1] == u"-h"_s) ? 0 : 2;
    }
    const QDir outDir(args[1]);
    if (!QDir().mkpath(outDir.absolutePath())) {
        err << "cannot create " << outDir.absolutePath() << '\n';
        return 2;
    }
    const QString filter = args.size() == 3 ? args[2] : QString();
    if (!KyvFonts::ensureLoaded())
        err << "warning: the Roboto cuts could not be loaded\n";
    prepareRequestScenes(scratch.path());

    int problems = 0;
    for (const Scene &scene : scenes()) {
        if (!filter.isEmpty() && !scene.name.contains(filter))
            continue;
        for (const bool dark : {false, true}) {
            setDarkModeOn(dark);
            auto window = std::make_unique<MainWindow>();
            window->resize(scene.size.isEmpty() ? QSize(MainWindow::defaultWidth, MainWindow::defaultHeight)
                                                : scene.size);
            window->show();
            scene.build(*window, dark);
            settle(150);
            // The offscreen cursor rests near the top left corner; nothing is hovered in the pictures.
            for (QWidget *w : window->findChildren<QWidget *>())
                w->setAttribute(Qt::WA_UnderMouse, false);
            const QString file =
                outDir.filePath(u"%1_%2.png"_s.arg(scene.name, dark ? u"dark"_s : u"light"_s));
            if (!window->grab().save(file)) {
                err << "cannot write " << file << '\n';
                return 1;
            }
            for (const QString &finding : findClippedText(window.get())) {
                err << scene.name << (dark ? " (dark): " : " (light): ") << finding << '\n';
                ++problems;
            }
            out << file << '\n';
            if (scene.finish)
                scene.finish(*window);
            window.reset();
            settle(10);
        }
    }
    setDarkModeOn(false);
    out.flush();
    return problems == 0 ? 0 : 1;
}
