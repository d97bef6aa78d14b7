#include "support/zip_entry.h"

#include <QFile>

#include <zip.h>

QList<ZipEntry> ZipEntry::read(const QString &path)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return {};
    QList<ZipEntry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        const char *name = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
        zip_file_t *file = name && zip_stat_index(archive, index, 0, &stat) == 0
                               ? zip_fopen_index(archive, index, 0)
                               : nullptr;
        if (!file) {
            entries.clear();
            break;
        }
        ZipEntry entry{QString::fromUtf8(name), QByteArray(qsizetype(stat.size), '\0'), stat.comp_method,
                       QDateTime::fromSecsSinceEpoch(stat.mtime)};
        // One byte more than the directory's size: the end of the data is read too, where libzip checks
        // the CRC.
        char beyond = 0;
        const bool read = zip_fread(file, entry.content.data(), stat.size) == zip_int64_t(stat.size) &&
                          zip_fread(file, &beyond, 1) == 0;
        zip_fclose(file);
        if (!read) {
            entries.clear();
            break;
        }
        entries << entry;
    }
    zip_close(archive);
    return entries;
}
