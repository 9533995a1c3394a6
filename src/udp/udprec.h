#pragma once

#include "udp/recordalgemeen.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>

// Named access to single fields of one UDP line, for code that reads or
// changes a field without going through the flight tables. Getters return
// the characters as they stand (no trimming), or the part that exists on a
// short line. Columns come from the record layouts (udp/udplayout.h).
//
// TUDPRec shares the line and its get and put helpers with TAlgemeenRec.
class TUDPRec : public TAlgemeenRec
{
public:
    using TAlgemeenRec::TAlgemeenRec;

    // Columns 4-7, the basketing centre, and 8-15, the member's key (club
    // and member number), at the same place in records 1 to 4.
    QString GetInkorfcentrum() const;
    QString GetLidnummer() const;

    // Sorts the lines of a UDP file into participant order: record 0 first;
    // then per participant (by member number) its record 1, its record-2
    // lines by level, its record-3 lines by clock number and its record-4
    // lines by Getekende; then the other record types by their type digit,
    // lines of one type in text order. Letter case is ignored; equal lines
    // stay.
    static void SorteerUDP(QStringList &regels);

protected:
    // Zeros in front up to 4 characters, over columns 4-7; a longer code is
    // cut to 4.
    void zetInkorfcentrum(const QString &code);
};

// Record 1: participant.
class TUDP1Rec : public TUDPRec
{
public:
    using TUDPRec::TUDPRec;
    QString GetVernr() const; // club number, the first 4 of Lidnummer
    QString GetMee() const;   // pigeons basketed, 3 digits as written
    // Zeros in front up to the field's 3 digits.
    void SetMee(int mee);
    // GetMee with its leading zeros as blanks, right-aligned in 3 ("007"
    // gives two blanks and "7", "000" three blanks).
    QString GetMeeTekst() const;
    bool HeeftInvliegduiven() const;
    void SetInvliegduiven(bool invliegduiven);
    void SetInkorfcentrum(const QString &code) { zetInkorfcentrum(code); }
};

// Record 2: participant per level.
class TUDP2Rec : public TUDPRec
{
public:
    using TUDPRec::TUDPRec;
    QString GetNiveau() const;
    QString GetMee() const;
    void SetMee(int mee);
    // The entry count of poule 1 to 32 (P1..P32), 3 digits as written.
    QString GetPoule(int poule) const;
    void SetPoule(int poule, int aantal);
    void SetInkorfcentrum(const QString &code) { zetInkorfcentrum(code); }
};

// Record 3: clock.
class TUDP3Rec : public TUDPRec
{
public:
    using TUDPRec::TUDPRec;
    QString GetKloknummer() const;
    QString GetMKAfslag() const; // master clock stop, day and time (DDMMhhmmss)
    QString GetLKAfslag() const; // participant's clock stop, day and time
    QString GetMKAfslagdag() const;
    QString GetMKAfslagtijd() const;
    QString GetLKAfslagdag() const;
    QString GetLKAfslagtijd() const;
    void SetInkorfcentrum(const QString &code) { zetInkorfcentrum(code); }
};

// Whether a pigeon's country code (record 4) is that of a German ring: its
// first character "D", in either case. The code may be the record's own
// Windows-1252 bytes, in which the letter is the same byte.
inline bool IsDuitseRing(QAnyStringView landcode)
{
    if (landcode.isEmpty())
        return false;
    const QChar eerste = landcode.front();
    return eerste == u'D' || eerste == u'd';
}

// Record 4 holds a ring as its prefix followed by its own number, ten
// characters together.
inline constexpr qsizetype kRingVoorloop = 3;
inline constexpr qsizetype kRingNummer = 7;

// The seven-character number of a German ring from the ten characters of
// record 4's ring prefix and ring number (a shorter text filled with blanks,
// a longer one cut): the zeros after the prefix, up to three, are dropped,
// and the prefix's last characters fill the places they leave.
QString DuitsRingnummer(QStringView voorloopEnNummer);

// The ring without its prefix, from the ten characters of record 4's ring
// prefix and ring number, as a text, a view of one or a line's bytes:
// characters 4 to 10, as far as the text has them (a longer text is cut).
// The caller fills a shorter number where its place needs seven characters.
template <typename Tekst>
Tekst RingZonderVoorloop(const Tekst &voorloopEnNummer)
{
    if (voorloopEnNummer.size() <= kRingVoorloop)
        return {};
    return voorloopEnNummer.sliced(kRingVoorloop, std::min(voorloopEnNummer.size() - kRingVoorloop, kRingNummer));
}

// Record 4: pigeon.
class TUDP4Rec : public TUDPRec
{
public:
    using TUDPRec::TUDPRec;
    QString GetRingJaar() const;
    QString GetRingNummer() const;
    QString GetGetekende() const;
    void SetGetekende(int getekende);
    QString GetKloknummer() const;
    QString GetVaknummer() const;
    QString GetAankomstdag() const;
    QString GetAankomsttijd() const;
    QString GetControletijd() const;
    QString GetControleklok() const;
    QString GetMerkspecifiekeGegevens() const;
    void SetInkorfcentrum(const QString &code) { zetInkorfcentrum(code); }
    // Blanks after it up to 8 characters, over its columns; a longer text is
    // cut to 8.
    void SetMerkspecifiekeGegevens(const QString &gegevens);
};
