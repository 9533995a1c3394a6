#include "masterdata/ondlospl.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/datmod.h"
#include "udp/udplayout.h"

#include <QScopeGuard>

namespace {

// The positions of the release-site file, 1-based.
struct Positie
{
    int van;
    int breedte;
    QString in(const QString &regel) const { return regel.mid(van - 1, breedte); }
};
constexpr Positie kKopSoort{1, 3};   // "0LP"
constexpr Positie kKopFormaat{8, 2}; // "01"
constexpr Positie kCode{2, 4};
constexpr Positie kNaam{6, 20};
constexpr Positie kLatitude{46, 10};  // its first character, the sign, is not read
constexpr Positie kLongitude{56, 10}; // its first character is the sign

} // namespace

LosplaatsRegel LeesLosplaatsRegel(const QString &regel)
{
    LosplaatsRegel r;
    r.code = kCode.in(regel);
    r.naam = kNaam.in(regel);
    r.latitude = UdpLayout::CoordinaatUit(kLatitude.in(regel));
    const QString longitude = kLongitude.in(regel);
    r.longitude = UdpLayout::CoordinaatUit(longitude);
    r.plusMin = longitude.startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QStringLiteral("+");
    return r;
}

void Losplaatsenbeheer::ImporteerLosplaatsen(const QString &bestand, bool overschrijven)
{
    Table &t = m_dm.tbLosplaatsen;
    t.ensureOpen();
    const QStringList regels = readLines(bestand);
    // An empty file has no header and is no release-site file either.
    if (regels.isEmpty() || kKopSoort.in(regels.first()) != QLatin1String("0LP"))
        throw MeldingsFout(QStringLiteral("Dit is geen geldig losplaatsenbestand!"));
    if (kKopFormaat.in(regels.first()) != QLatin1String("01"))
        throw MeldingsFout(QStringLiteral("Onbekend formaat voor losplaatsenbestand"));
    {
        // A failed import leaves no row in editing and the list on its first site.
        auto terug = qScopeGuard([&t] {
            t.cancel();
            t.first();
        });
        TableTransaction transactie{&t};
        for (qsizetype i = 1; i < regels.size(); ++i) {
            const LosplaatsRegel r = LeesLosplaatsRegel(regels[i]);
            // A blank line would make a site without a name, which no dialog
            // can open again.
            if (r.naam.trimmed().isEmpty())
                continue;
            // Each site is stored before the next line is looked up, so of a
            // name that occurs twice the later line wins with overwrite and
            // the first without.
            if (t.findKey({r.naam})) {
                if (!overschrijven)
                    continue;
                t.del();
            }
            t.insert();
            t.setValue(QStringLiteral("Losplaats"), r.naam);
            t.setValue(QStringLiteral("Latitude"), r.latitude);
            t.setValue(QStringLiteral("Longitude"), r.longitude);
            t.setValue(QStringLiteral("LongitudePlusMin"), r.plusMin);
            t.setValue(QStringLiteral("Losplaatscode"), r.code);
            t.field(QStringLiteral("OpAfstandenkaart")).setAsBoolean(true);
            t.post();
        }
        transactie.commit();
        terug.dismiss();
    }
    t.first();
    m_msg.showMessage(QStringLiteral("Importeren losplaatsen voltooid"));
}

void Losplaatsenbeheer::ZetOpAfstandenkaart(bool waarde)
{
    Table &t = m_dm.tbLosplaatsen;
    t.ensureOpen();
    TableTransaction transactie{&t};
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.field(QStringLiteral("OpAfstandenkaart")).setAsBoolean(waarde);
        t.post();
    }
    transactie.commit();
    t.first();
}

void Losplaatsenbeheer::VerwijderAlle()
{
    Table &t = m_dm.tbLosplaatsen;
    t.ensureOpen();
    t.emptyTable();
    t.first();
}

QString Losplaatsenbeheer::LosplaatscodeAanvullen(const QString &code)
{
    if (!IsNumeriek(code))
        return QStringLiteral("0000");
    return code.rightJustified(4, QLatin1Char('0'));
}

bool Losplaatsenbeheer::ControleerLatitude(const QString &latitude)
{
    return ControleerCoordinaat(QStringLiteral("+"), latitude, 41, 57, m_msg);
}

bool Losplaatsenbeheer::ControleerLongitude(const QString &teken, const QString &longitude)
{
    return ControleerCoordinaat(teken, longitude, -4, 16, m_msg);
}
