#pragma once

#include "gallery_scene.h"

// The support screen with services, a service's support page with every button, and the support
// dialogs: the mail dialog, the hotline, the exported zip and a link that nothing opens.
QList<GalleryScene> supportScenes();
