#pragma once

#include "gallery_scene.h"

// The pictures of the data field widgets of the transaction screens: each scene fills the main window,
// light or dark, like the gallery's own scenes.

QList<GalleryScene> inputFieldScenes();
