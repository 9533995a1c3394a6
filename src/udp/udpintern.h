#pragma once

// Helpers shared by the reader, the writer and the flight operations of the
// clock-file engine; not for use outside src/udp.

#include "base/table.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <condition_variable>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

class MessageService;

namespace UdpIntern {

// The lines of a clock file as the engine takes them: a line ends at CR LF,
// at a lone CR or at a lone LF; a NUL byte ends the text; a line end at the
// very end makes no empty last line. Windows-1252 decoded.
QStringList SplitsRegels(const QByteArray &bytes);

// The lines of a clock file's bytes one by one, split as SplitsRegels
// splits them, as views of the bytes (valid while they live).
class Regels
{
public:
    explicit Regels(QByteArrayView bytes);
    // The next line in regel; false after the last.
    bool volgende(QByteArrayView &regel);

private:
    QByteArrayView m_tekst;
    qsizetype m_begin = 0;
};

// What the check field of a line says, and the sum of its bytes for the
// file's control totals.
struct Regelcontrole
{
    qint64 tekensom = 0;
    bool klopt = false;
    bool teLang = false; // more characters before the check field than it covers
};
Regelcontrole ControleerRegel(QByteArrayView regel);
// Shows what the check tells the user: a line longer than its check covers.
void MeldControle(const Regelcontrole &controle, MessageService &messages);

// The lines of a clock file's bytes split as Regels splits them, each
// checked ahead on a thread of its own while the caller takes the lines
// before it. They come in batches; a batch is valid until the next is asked
// for.
class Vooruitlezer
{
public:
    struct Regel
    {
        QByteArrayView bytes;
        Regelcontrole controle;
    };
    explicit Vooruitlezer(QByteArrayView bytes);
    ~Vooruitlezer();
    Vooruitlezer(const Vooruitlezer &) = delete;
    Vooruitlezer &operator=(const Vooruitlezer &) = delete;
    // The next batch of lines; empty after the last, and again each time it
    // is asked for after that. An error of the reading is thrown in place of
    // the batch it ended, and again each time after.
    const std::vector<Regel> &volgende();

private:
    struct Partij
    {
        std::vector<Regel> regels;
        bool gevuld = false;
    };
    void lees();

    Regels m_regels;
    Partij m_partijen[2];
    int m_beurt = -1; // the batch the caller has
    bool m_stop = false;
    std::exception_ptr m_fout; // what ended the reading ahead
    std::mutex m_slot;
    std::condition_variable m_gewijzigd;
    std::thread m_lezer;
};

// The file's lines as SplitsRegels gives them; throws FileError when the
// file cannot be read.
QStringList LeesRegels(const QString &pad);

} // namespace UdpIntern
