#pragma once

#include "udp/tudp.h"

#include <QString>
#include <QStringList>

#include <functional>

struct AppContext;

// What the copy dialog hands over when its start button is pressed.
struct KopieInvoer
{
    enum Manier { AlleDuiven = 0, MaximumPerLiefhebber = 1, HokSelectie = 2 };

    QString oudeCode;
    QString nieuweCode; // as typed
    int manier = AlleDuiven;
    QString maximum;   // N as typed; a text that is no number counts 0
    int selectie = -1; // loft-list field Selectie1..Selectie10 as 0..9; -1 none chosen
};

// Copies a flight to a new flight code: a new release with every field of
// the old one, and the old flight's file "QXDN" + code copied to "QXDN" +
// new code in every data folder of every mode where it exists. The copy
// takes all pigeons, the first N pigeons of every fancier, or only the
// pigeons marked in one selection field of the loft list. The old flight
// stays.
//
// The copy works on the file's lines: only the counts of basketed pigeons,
// the poule counts and the pigeon numbers change, every other character of
// a copied line stays. The lines that name the flight or add up the file
// (record 0, the own record 7, the closing record) are made anew for the
// new code, and a changed line gets a fresh check field, so that the copy
// reads back as soundly as its source did.
class VluchtKopie
{
public:
    explicit VluchtKopie(AppContext &context);

    // The start button: the checks, the overwrite question, the release and
    // the copies, then the closing message. Throws when the new code is
    // refused, the user keeps the existing flight, no flight file was found
    // or one could not be copied (each folder's failure was shown as it
    // came).
    void Kopieren(const KopieInvoer &invoer);

    // The data folders of every mode, in the order in which they are copied.
    static QStringList Mappen();

    // The lines of a copy that keeps at most n pigeons per fancier: each
    // participant keeps his first n pigeons in their order with his clocks
    // and levels; every count of basketed pigeons and every poule count is
    // cut to n. Lines of an unknown kind are left out.
    static QStringList MaximumPerLiefhebber(const QStringList &regels, int n);

    // The lines of a copy that keeps only the selected pigeons, numbered
    // again from 1 per participant. A level or poule count keeps the
    // selected pigeons that it covered in the source (whose old number was
    // within it). A participant without selected pigeons is left out with
    // his levels and clocks.
    static QStringList Selectie(const QStringList &regels, const std::function<bool(const QString &regel)> &gekozen);

private:
    // Copies the flight in one folder; false when a file could not be read
    // or written (after its message). gevonden tells whether the source was
    // there.
    bool KopieerMap(const QString &map, const KopieInvoer &invoer, const QString &nieuw, bool &gevonden);
    // Whether the loft list marks the pigeon of a record-4 line in the field.
    bool IsGeselecteerd(const QString &regel, const QString &veld);

    AppContext &m_ctx;
    TUdp m_udp;
};
