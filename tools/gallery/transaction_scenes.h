#pragma once

#include "gallery_scene.h"

// The screens of a request, each reached through a real request against the stand-in engine: the
// transaction screen (portrait and landscape, a service with and one without dark pictures), the key
// choice and the result screen. Needs the stand-in engine beside the gallery (lib/ and tarvossa-sim).
QList<GalleryScene> transactionScenes();

// Opens the client's database and lets request screens show their screens; new keys are PIN keys only.
// Call once, after the application object exists and with the client's data, preferences and the engine's
// state pointed at the scratch folder `dir`.
void prepareRequestScenes(const QString &dir);
