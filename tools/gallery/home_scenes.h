#pragma once

#include "gallery_scene.h"

// The home screen, the open drawer (portrait and landscape) and a page reached through it; the phone's
// home screen, its drawer and the QR-code scanner at a phone's size.
QList<GalleryScene> homeScenes();
