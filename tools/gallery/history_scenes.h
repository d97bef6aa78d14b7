#pragma once

#include "gallery_scene.h"

// The activity history with entries over two days, one of them failed, with a day and an entry open.
QList<GalleryScene> historyScenes();
