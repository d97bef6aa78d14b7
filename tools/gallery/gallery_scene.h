#pragma once

#include "ui/main_window.h"

#include <QList>
#include <QString>

#include <functional>

// One picture of the gallery: `build` fills the main window in the light or the dark palette; `finish`,
// when given, runs after the picture was taken (to end a request, say).
struct GalleryScene
{
    QString name;
    std::function<void(MainWindow &, bool dark)> build;
    std::function<void(MainWindow &)> finish = {};
};
