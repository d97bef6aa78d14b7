#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class MainWindow;

// One picture of the gallery: `build` fills the main window in the light or the dark palette; `finish`,
// when given, runs after the picture was taken (to end a request, say); `size`, when given, is the
// window's size (a phone's screen, say).
struct GalleryScene
{
    QString name;
    std::function<void(MainWindow &, bool dark)> build;
    std::function<void(MainWindow &)> finish = {};
    // The window's size for this picture; empty: the desktop window's default size.
    QSize size = {};
};
