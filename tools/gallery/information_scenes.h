#pragma once

#include "gallery_scene.h"

// The information menu and its pages: about, open source (one licence open), privacy, imprint and the
// three pages of the introduction.
QList<GalleryScene> informationScenes();
