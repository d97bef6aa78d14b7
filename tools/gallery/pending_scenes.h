#pragma once

#include "gallery_scene.h"

// The pending transactions screen at a phone's size: a list (one entry at an unknown service) and empty.
QList<GalleryScene> pendingScenes();
