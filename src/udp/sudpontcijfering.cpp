/*
 * Cuts an enciphered body into numbers and leaves the deciphering to one routine, shared by the
 * whole program and installed beforehand.
 */
#include "udp/sudpontcijfering.h"

#include "base/verutil2.h"

namespace {

OntcijferRoutine &routine()
{
    static OntcijferRoutine r;
    return r;
}

} // namespace

void SetOntcijferRoutine(OntcijferRoutine r)
{
    routine() = std::move(r);
}

bool IsOntcijferingAanwezig()
{
    return bool(routine());
}

OntcijferingOntbreekt::OntcijferingOntbreekt()
    : KorvelError(QStringLiteral("Ringbestanden (.sudp) kunnen in deze versie niet worden gelezen: "
                                 "de ontcijfering van de klokfabrikant ontbreekt."))
{}

QString Ontcijfer(const QString &sleutel, const QString &lichaam)
{
    QList<int> groepen;
    groepen.reserve(lichaam.size() / 3);
    // Eight characters give two groups; the last two are dropped.
    for (qsizetype i = 0; i + 3 <= lichaam.size(); i += 3) {
        const QString groep = lichaam.mid(i, 3);
        // Zero stands in for a non-numeric group, keeping the later groups in place.
        groepen.append(IsNumeriek(groep) ? groep.toInt() : 0);
    }
    // Tested before the routine, so an empty body needs none.
    if (groepen.isEmpty())
        return QString();
    if (!routine())
        throw OntcijferingOntbreekt();
    const QString plat = routine()(sleutel, groepen);
    // Each group must yield one character, or columns would shift.
    if (plat.size() != groepen.size())
        throw KorvelError(QStringLiteral("De ontcijfering van een ringbestand gaf %1 tekens voor %2 groepen.")
                              .arg(plat.size())
                              .arg(groepen.size()));
    return plat;
}
