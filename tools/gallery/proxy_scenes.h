#pragma once

#include "gallery_scene.h"

// The proxy page: the Linux switch off, and on with a manual proxy that needs authentication; the
// radio rows of Windows with the manual proxy chosen.
QList<GalleryScene> proxyScenes();
