#pragma once

#include "base/ziparchive.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <zip.h>

#include <utility>

// An archive written with libzip directly, for member names that writeZip
// itself refuses to write.
inline void writeRawZip(const QString &path, const QList<std::pair<const char *, QByteArray>> &members,
                        bool stored = false)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto &[name, data] : members) {
        zip_source_t *s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t i = zip_file_add(z, name, s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        if (stored)
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The archive again with its members, folders included, in the opposite
// order: an order the backup never writes. Names and permissions stay as
// the archive holds them.
inline void keerZipOm(const QString &path)
{
    QList<ZipMember> members;
    {
        const ZipReader reader(path);
        for (const ZipEntry &entry : reader.entries()) {
            QByteArray data;
            if (!entry.isFolder())
                reader.read(entry, 1 << 26, [&data](const char *b, qsizetype n) { data.append(b, n); });
            members.prepend(ZipMember{entry.name, data, {}, entry.systemName, entry.mode});
        }
    }
    writeZip(path, members);
}
