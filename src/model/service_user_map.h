#pragma once

#include "model/service.h"
#include "model/user.h"

#include <QList>
#include <QPair>

#include <optional>

// The services one key is used at, each with the oldest account the key has there (absent when the key
// has none there), in the order the database lists them. A service the key has two account links to
// appears twice.
using ServiceUserMap = QList<QPair<Service, std::optional<User>>>;
