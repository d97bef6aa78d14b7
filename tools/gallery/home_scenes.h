#pragma once

#include "gallery_scene.h"

// The home screen, the open drawer (portrait and landscape) and a page reached through it.
QList<GalleryScene> homeScenes();
