/*
 * Makes calculator requests, reads the answers, and builds the card of distances from one release
 * site. BerekenKaartLosplaats turns every row of tbLeden into a request and leaves the run and the
 * layout to KaartVanLosplaats, which takes its requests ready-made. Text becomes Windows-1252
 * bytes on the way into a record and text again on the way out. AntwoordCode and AfstandCel each
 * parse the answer anew but share codeVan, so they agree on its code.
 */
#include "masterdata/afstlosp.h"

#include "base/calculatorclient.h"
#include "base/coordinaat.h"
#include "base/cp1252.h"
#include "base/lidnummer.h"
#include "base/verutil2.h"
#include "calculator/rekrecords.h"
#include "frame/datmod.h"

QString RekenCoordinaat(const QString &waarde, bool west)
{
    return (west ? QStringLiteral("-") : QStringLiteral("+")) + Coordinaatbeeld(waarde, {}, {}, u",");
}

std::string RekBytes(const QString &tekst)
{
    // Record fields are counted in bytes, and Windows-1252 gives one byte per character. In UTF-8
    // a letter such as ë would take two and shift or cut what follows.
    return encodeCp1252(tekst).toStdString();
}

QString RekTekst(std::string_view bytes)
{
    return decodeCp1252(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

QString AfstandVerzoek(const QString &vernr, const QString &lidnr, const QString &hokLatitude,
                       const QString &hokLongitude, const QString &losLatitude, const QString &losLongitude)
{
    RekInRecord r;
    r.zetVeld(RekIn::Soort, "2");
    // Each part of the member's key cut or filled on its own.
    r.zetVeld(RekIn::Lidnummer,
              RekBytes(VulRechtsAan(vernr, Lidnummer::kDeelBreedte) + VulRechtsAan(lidnr, Lidnummer::kDeelBreedte)));
    r.zetVeld(RekIn::LatLiefhebber, RekBytes(hokLatitude));
    r.zetVeld(RekIn::LonLiefhebber, RekBytes(hokLongitude));
    r.zetVeld(RekIn::LatLosplaats, RekBytes(losLatitude));
    r.zetVeld(RekIn::LonLosplaats, RekBytes(losLongitude));
    return RekTekst(r.tekst());
}

namespace {

int codeVan(const RekUitRecord &antwoord)
{
    const QString code = RekTekst(antwoord.stuk(RekUit::Foutcode));
    // The numeric test matters because toInt gives 0 for text it cannot read, and 0 means a good
    // distance. "024" gives 24, a code with a letter in it gives -1.
    return IsNumeriek(code) ? code.toInt() : -1;
}

} // namespace

int AntwoordCode(const QString &antwoord)
{
    return codeVan(RekUitRecord(RekBytes(antwoord)));
}

QString AfstandCel(const QString &antwoord)
{
    const RekUitRecord record(RekBytes(antwoord));
    const int code = codeVan(record);
    if (code == 0)
        return VoorloopnullenWeg(RekTekst(record.stuk(RekUit::Afstand)));
    // The calculator writes only its own codes; anything else is shown as it is.
    if (code < 0 || code > 39)
        return QStringLiteral(" Onbekende foutcode ") + RekTekst(record.stuk(RekUit::Foutcode));
    return RekenFoutTekst(code);
}

QString StopMelding(int code)
{
    return QStringLiteral("Fout bij berekenen afstanden\n\n") + RekenFoutTekst(code);
}

Afstandenkaart BerekenKaartLosplaats(TDM &dm, CalculatorClient &client)
{
    Table &sites = dm.tbLosplaatsen;
    Table &leden = dm.tbLeden;
    const QString losplaats = sites.str(QStringLiteral("Losplaats"));
    const QString losLat = RekenCoordinaat(sites.str(QStringLiteral("Latitude")));
    const QString losLong = RekenCoordinaat(sites.str(QStringLiteral("Longitude")),
                                            sites.str(QStringLiteral("LongitudePlusMin")) == QLatin1String("-"));

    leden.ensureOpen();
    // Every member is asked for, also one without coordinates: the
    // calculator answers him with the code of his fault.
    QStringList verzoeken;
    for (leden.first(); !leden.eof(); leden.next())
        verzoeken << AfstandVerzoek(leden.str(QStringLiteral("Vernr")), leden.str(QStringLiteral("Lidnr")),
                                    RekenCoordinaat(leden.str(QStringLiteral("Latitude"))),
                                    RekenCoordinaat(leden.str(QStringLiteral("Longitude"))), losLat, losLong);
    // ZoekLid moves tbLeden inside this call, so the requests must be complete before it.
    Afstandenkaart kaart = KaartVanLosplaats(dm, client, losplaats, losLat, losLong, verzoeken);
    leden.first();
    return kaart;
}

Afstandenkaart KaartVanLosplaats(TDM &dm, CalculatorClient &client, const QString &losplaats, const QString &losLat,
                                 const QString &losLong, const QStringList &verzoeken)
{
    Table &leden = dm.tbLeden;
    leden.ensureOpen();
    // Runs before a line is made: when it throws there is no half card.
    const QStringList antwoorden = client.Reken(verzoeken);

    Afstandenkaart kaart;
    kaart.regels << QStringLiteral(" Afstandenkaart voor ") + losplaats + QStringLiteral("     Lat: ") + losLat +
                        QStringLiteral("   Long: ") + losLong
                 << QString() << QStringLiteral(" Lidnummer  Naam                 Plaats                      Afstand")
                 << QString();
    for (const QString &antwoord : antwoorden) {
        // The member comes from the key in the answer itself, not from its position, so a missing
        // answer cannot shift names to the wrong distance.
        const Lidnummer lid = Lidnummer::Uit(RekTekst(RekUitRecord(RekBytes(antwoord)).lidnummer()));
        QString naam, plaats;
        // On a hit tbLeden stands on the member; otherwise both texts stay empty and the line
        // still appears with its distance or code.
        if (dm.ZoekLid(lid)) {
            naam = leden.str(QStringLiteral("Naam"));
            plaats = leden.str(QStringLiteral("Plaats"));
        }
        kaart.regels << QStringLiteral(" ") + lid.Weergave() + QStringLiteral("  ") +
                            LinksUitgelijndOngeknipt(naam, 20) + QLatin1Char(' ') +
                            LinksUitgelijndOngeknipt(plaats, 22) + QStringLiteral("  ") + AfstandCel(antwoord);
        const int code = AntwoordCode(antwoord);
        // Tested after the line is added, so the card shows why it stopped. With any other code
        // the next answer follows.
        if (code == 24 || code == 25 || code == 31 || code == 32) {
            kaart.stopCode = code;
            break;
        }
    }
    return kaart;
}
