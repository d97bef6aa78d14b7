#pragma once

#include "gallery_scene.h"

// The dialogs and the warning screen of a request: no connection, update available, no access key, and
// the missing screen lock warning with and without its cancel button and further note.
QList<GalleryScene> requestDialogScenes();
