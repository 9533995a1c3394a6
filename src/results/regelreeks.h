#pragma once

// Lines of Windows-1252 bytes, one byte a character, as the ranking keeps
// them, and the order of their texts; the pigeon lines of a flight file in
// the order of the ranking's walk.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

// A line of Windows-1252 bytes within a buffer of lines.
struct Regelstuk
{
    qsizetype begin = 0;
    qsizetype lengte = 0;
};

// Lines of Windows-1252 bytes, one byte a character, where a buffer of
// lines holds them: a view, valid while the buffer and its places are.
class Regelreeks
{
public:
    Regelreeks() = default;
    Regelreeks(const char *bytes, const std::vector<Regelstuk> &stukken) : m_bytes(bytes), m_stukken(&stukken) {}
    qsizetype size() const { return m_stukken ? qsizetype(m_stukken->size()) : 0; }
    QByteArrayView at(qsizetype i) const
    {
        const Regelstuk &r = (*m_stukken)[std::size_t(i)];
        return {m_bytes + r.begin, r.lengte};
    }
    // The lines decoded.
    QStringList tekst() const;

private:
    const char *m_bytes = nullptr;
    const std::vector<Regelstuk> *m_stukken = nullptr;
};

// Lines given as text, held as Windows-1252 bytes.
struct Regelbuffer
{
    explicit Regelbuffer(const QStringList &regels);
    Regelreeks reeks() const { return {bytes.constData(), stukken}; }

    QByteArray bytes;
    std::vector<Regelstuk> stukken;
};

// Puts the lines of the bytes in the order of their texts as QString orders
// them (by UTF-16 code units, so "\u00e9" before the euro sign though its
// byte is the higher), the many lines of a ranking quicker: on numbers
// taken from the first sixteen characters, the whole lines compared only
// where those are equal.
void SorteerRegels(const char *bytes, std::vector<Regelstuk> &regels);

// The character of a byte above 127.
char16_t hoogTeken(unsigned char byte);

// The character of a byte. A byte below 128, nearly every byte of the
// flight's lines, is its own character: it needs no look in the table.
inline char16_t tekenVan(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? char16_t(byte) : hoogTeken(byte);
}

// Two lines of bytes compared as their characters compare.
inline int vergelijkTekens(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    // Mostly the bytes are equal: memcmp says so at once.
    if (n > 0 && std::memcmp(a.data(), b.data(), std::size_t(n)) != 0) {
        const auto [x, y] = std::mismatch(a.begin(), a.begin() + n, b.begin());
        return tekenVan(*x) < tekenVan(*y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The place of each byte's character among the characters of all 256
// bytes: two bytes compare as their characters by their places.
const std::array<quint8, 256> &rangen();

// A pigeon line of a flight file and a copy of its start, which holds every
// field that the walk and the requests read. The copies lie together: a
// walk over the file's lines in another order than the file's would fetch
// each line from memory anew.
struct Duifregel
{
    static constexpr qsizetype kKop = 64;
    explicit Duifregel(QByteArrayView r) : regel(r) { std::copy_n(r.data(), qMin(r.size(), kKop), kop.data()); }
    // The line's first bytes, kKop at most.
    QByteArrayView start() const { return {kop.data(), qMin(regel.size(), kKop)}; }

    QByteArrayView regel;
    // The start, zeros behind a shorter line.
    std::array<char, kKop> kop{};
};

// Puts the pigeon lines of a flight file in the order of its walk: by
// member and clock (each filled with blanks to its width), then by the whole
// line; lines compare as their Windows-1252 characters, not their bytes.
void SorteerDuifregels(std::vector<Duifregel> &regels);
