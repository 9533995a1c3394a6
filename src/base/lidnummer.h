#pragma once

#include <QString>
#include <QStringView>

// A member's number: the club's four characters and the member's own four,
// kept together as the 8-character key of the flight and result tables and
// shown as "NNNN.NNNN".
struct Lidnummer
{
    QString vernr;
    QString lidnr;

    // The width of each part in the key.
    static constexpr int kDeelBreedte = 4;

    // Taken apart from the 8-character key (a shorter text gives short parts).
    static Lidnummer Uit(QStringView sleutel) { return {VernrVan(sleutel).toString(), LidnrVan(sleutel).toString()}; }
    // The club and member parts of the key, read in place.
    static QStringView VernrVan(QStringView sleutel) { return sleutel.left(kDeelBreedte); }
    static QStringView LidnrVan(QStringView sleutel) { return sleutel.mid(kDeelBreedte, kDeelBreedte); }
    QString Sleutel() const { return vernr + lidnr; }
    QString Weergave() const { return vernr + QLatin1Char('.') + lidnr; }
    // Uit(sleutel).Weergave() appended to regel without a text of its own.
    static void VoegWeergaveToe(QString &regel, QStringView sleutel)
    {
        regel += VernrVan(sleutel);
        regel += QLatin1Char('.');
        regel += LidnrVan(sleutel);
    }
    bool operator==(const Lidnummer &) const = default;
};
