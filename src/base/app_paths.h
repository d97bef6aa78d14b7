#pragma once

#include <QString>

// The per-user directories the client writes to. Each is created on first use.
class AppPaths
{
public:
    // Application-support directory: the database "kyv.db" and the log "kyv_app.log" live here.
    static QString applicationSupportDirectory();
    static QString documentsDirectory();
    static QString temporaryDirectory();
};
