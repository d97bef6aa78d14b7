#pragma once

#include "gallery_scene.h"

// The phone screens around a request at a phone's size (412 x 915): the upload field with its camera
// button, the camera screen, the picture preview and the back-to-application page (both outcomes).
QList<GalleryScene> cameraScenes();
