/*
 * Ties the four fields of a loft-list line to fixed columns, which setters and getters both pass
 * to the base class, so that what is written is read back from the same place. The columns join
 * without gaps (1 + 4 = 5, 5 + 2 = 7, 7 + 7 = 14), so a changed width moves the fields after it.
 */
#include "loftlists/hoklijstrec.h"

namespace {

struct Kolom
{
    int positie;
    int breedte;
};

constexpr Kolom kLand{1, 4};
constexpr Kolom kRingJaar{5, 2};
constexpr Kolom kRingNummer{7, 7};
constexpr Kolom kKleur{14, 10};

} // namespace

void THoklijstRec::SetLand(const QString &waarde)
{
    ZetVeldOpmaak(true, waarde, kLand.positie, kLand.breedte);
}

void THoklijstRec::SetRingJaar(const QString &waarde)
{
    ZetVeldOpmaak(true, waarde, kRingJaar.positie, kRingJaar.breedte);
}

void THoklijstRec::SetRingNummer(const QString &waarde)
{
    ZetVeldOpmaak(true, waarde, kRingNummer.positie, kRingNummer.breedte);
}

void THoklijstRec::SetKleur(const QString &waarde)
{
    ZetVeldOpmaak(true, waarde, kKleur.positie, kKleur.breedte);
}

QString THoklijstRec::GetLand() const
{
    return GetVeld(kLand.positie, kLand.breedte);
}
QString THoklijstRec::GetRingJaar() const
{
    return GetVeld(kRingJaar.positie, kRingJaar.breedte);
}
QString THoklijstRec::GetRingNummer() const
{
    return GetVeld(kRingNummer.positie, kRingNummer.breedte);
}
QString THoklijstRec::GetKleur() const
{
    return GetVeld(kKleur.positie, kKleur.breedte);
}
