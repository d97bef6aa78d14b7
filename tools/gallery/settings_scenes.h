#pragma once

#include "gallery_scene.h"

// The settings menu on a desktop and on Android, the advanced and the accessibility page, and a page
// that this version does not have yet.
QList<GalleryScene> settingsScenes();
