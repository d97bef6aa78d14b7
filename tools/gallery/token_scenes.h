#pragma once

#include "gallery_scene.h"

// The access keys screen with several keys, one key's screen and both key operation screens.
QList<GalleryScene> tokenScenes();
