#pragma once

#include "udp/tudp.h"

#include <QString>

struct AppContext;
class ProgressSink;

// What the split dialog hands over when its start button is pressed.
struct SplitsInvoer
{
    QString totaalcode;         // the flight that is split
    QString splitsjaar;         // four characters; the last two are the young birds' ring year
    QString codeOud;            // as typed
    QString codeJong;           // as typed
    bool poulesSplitsen = true; // false: every poule count becomes 0
};

// Splits one flight, the total flight, into an old-bird and a young-bird
// flight: two new releases with every field of the total flight's release,
// and two new flight files in the mode's folder, each with its own pigeons
// renumbered from 1 and every count of basketed pigeons and every poule
// count recomputed. A pigeon is young when its ring year equals the last two
// characters of the split year; every other pigeon, also one without a ring
// year, is old. Counts are taken from the numbering of the total flight: a
// level or poule count that covered the pigeons up to number n keeps those
// of them that stay. The total flight, its release and its file stay as
// they were.
class VluchtSplitsing
{
public:
    explicit VluchtSplitsing(AppContext &context);

    // Receives the status texts "Status: 101" to "Status: 108" (the empty
    // text when the start begins); none when not set.
    void SetVoortgang(ProgressSink *voortgang) { m_voortgang = voortgang; }

    // The start button: the checks, the overwrite questions, the two
    // releases, the two files and the closing message. Nothing is deleted
    // or created before every check has passed, every question was answered
    // Yes and the total flight's file was found. Throws the failure that
    // stops it; without one both files were written.
    void Start(const SplitsInvoer &invoer);

    // The folder of the flight files that a split reads and writes: the
    // folder of the modes N, Z and S, and "Data" for every other mode (the
    // groups A to D included).
    static QString Vluchtmap(const QString &groep);

private:
    bool ControleerCodes(const QString &totaal, const QString &oud, const QString &jong);
    void SplitsUDP(const SplitsInvoer &invoer, const QString &oud, const QString &jong);
    // One pass over the total flight in the flight tables: keeps the young
    // or the old pigeons with the counts that cover them, and removes the
    // participants left without pigeons basketed.
    void Pass(bool jong, const QString &ringjaar, bool poulesSplitsen);
    void LeesTotaal(const QString &pad);
    void Schrijf(const QString &pad, const QString &code);
    void status(const QString &tekst);

    AppContext &m_ctx;
    TUdp m_udp;
    ProgressSink *m_voortgang = nullptr;
};
