#pragma once

// A folder as the file system holds it, for tests that compare what the
// backup and the restore leave: each entry by its bytes, with its kind,
// permissions and bytes, or where a link points; a link is never followed.
// What a folder closed to the reader holds is not seen.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

using Bestandsstaat = std::map<std::string, std::string>;

inline Bestandsstaat LeesBestandsstaat(const std::filesystem::path &map)
{
    namespace fs = std::filesystem;
    Bestandsstaat uit;
    for (auto it = fs::recursive_directory_iterator(map, fs::directory_options::skip_permission_denied);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path pad = it->path();
        const fs::file_status s = fs::symlink_status(pad);
        const std::string rechten = std::to_string(int(s.permissions()) & 0777);
        std::string wat;
        if (fs::is_symlink(s)) {
            wat = "link " + fs::read_symlink(pad).native();
        } else if (fs::is_fifo(s)) {
            // Never opened: nobody writes into it.
            wat = "pijp " + rechten;
        } else if (fs::is_directory(s)) {
            wat = "map " + rechten;
        } else {
            std::ifstream f(pad, std::ios::binary);
            wat = "bestand " + rechten + " " + std::string(std::istreambuf_iterator<char>(f), {});
        }
        uit[pad.lexically_relative(map).native()] = wat;
    }
    return uit;
}

// The entry's state as LeesBestandsstaat has it for a file of these
// permissions and bytes.
inline std::string BestandMet(int rechten, const std::string &bytes)
{
    return "bestand " + std::to_string(rechten) + " " + bytes;
}

// The folder again under another name, links as links, each entry with its
// permissions. Folders are made writable and given their permissions last,
// the deepest first, so that a plain user copies a read-only folder too.
inline void KopieerBestandsstaat(const std::filesystem::path &van, const std::filesystem::path &naar)
{
    namespace fs = std::filesystem;
    std::map<std::string, fs::perms, std::greater<>> mappen{{std::string(), fs::status(van).permissions()}};
    fs::create_directory(naar);
    for (auto it = fs::recursive_directory_iterator(van); it != fs::recursive_directory_iterator(); ++it) {
        const std::string pad = it->path().lexically_relative(van).native();
        if (it->is_symlink()) {
            fs::copy_symlink(it->path(), naar / pad);
        } else if (it->is_directory()) {
            fs::create_directory(naar / pad);
            mappen[pad] = it->symlink_status().permissions();
        } else {
            fs::copy_file(it->path(), naar / pad);
            fs::permissions(naar / pad, it->symlink_status().permissions());
        }
    }
    for (const auto &[pad, r] : mappen)
        fs::permissions(pad.empty() ? naar : naar / pad, r);
}
