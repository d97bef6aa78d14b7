#pragma once

#include "model/service_user_map.h"
#include "model/token.h"

#include <QList>
#include <QPair>

// The keys of a list, each with the services and accounts it is used at, in the order of the engine's
// list of keys.
using TokenMap = QList<QPair<Token, ServiceUserMap>>;
