/*
 * Turns the flight file of the current mode into a clock file, and copies the national centre's
 * flight file over the club's. Standaardnaam supplies the default name and the module letter that
 * Schrijf expects; Schrijf then loads the flight into the shared flight tables and has the same
 * TUdp object write the target. Both routes check the flight code before they build a path from
 * it. Failures leave as exceptions, while errors in the flight's content come back as a list.
 */
#include "udp/vluchtexport.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "udp/tudp.h"
#include "udp/udpbestand.h"

QString Vluchtexport::Bronmap(const QString &modus)
{
    return Hoofd::IsVerenigingenModus(modus) ? Hoofd::Datamap(modus) : FileNames::DataFolder;
}

Vluchtexport::Doel Vluchtexport::Standaardnaam(const QString &soort, const QString &vluchtcode, const QString &modus,
                                               const QString &vereniging)
{
    // Only N and Z keep their own letter; the other modes, S included, export under V.
    const bool centrum = modus == QLatin1String("N") || modus == QLatin1String("Z");
    const QString module = centrum ? modus : QStringLiteral("V");
    // Kind D, code A12 and club 1234 under module V give DA121234.UDP.
    return {UdpBestandsnaam(soort, vluchtcode, vereniging, module), module};
}

QString Vluchtexport::WFoutmelding(const QString &vluchtcode, const QStringList &rapport)
{
    QString tekst = QStringLiteral("Er zijn fouten geconstateerd in de uitslag van vlucht ") + vluchtcode +
                    QStringLiteral("\n\nDaarom kan er geen W-bestand van deze vlucht worden\n\ngeschreven!") +
                    QStringLiteral("\n\nHerstel eerst onderstaande fouten:\n\n");
    // A report of exactly 20 lines is shown whole and without the notice below; with 21 lines the
    // last one gives way to it.
    for (qsizetype i = 0; i < rapport.size() && i < 20; ++i)
        tekst += rapport[i] + QLatin1Char('\n');
    if (rapport.size() > 20)
        tekst += QStringLiteral("Er zijn meer dan 20 foutmeldingen, rest wordt niet weergegeven");
    return tekst;
}

QStringList Vluchtexport::Schrijf(const QString &doel, const QString &vluchtcode, const QString &soort,
                                  const QString &module)
{
    // The code becomes part of a file name.
    TUdp::EisVluchtcode(vluchtcode);
    // The source folder follows the group set at this moment, not the module argument.
    const QString bron = resolveIgnoringCase(Bronmap(m_ctx.hoofd.GetGroep()), VluchtbestandNaam(vluchtcode));
    TUdp udp(m_ctx);
    udp.InitLezen();
    // Never a file made from half a flight.
    if (!udp.LeesUDP(bron))
        throw KorvelError(udp.GetStatus());
    for (DataSource *bron : {&m_ctx.dm.dsUDP1, &m_ctx.dm.dsUDP2, &m_ctx.dm.dsUDP3, &m_ctx.dm.dsUDP4})
        bron->setEnabled(true);
    // A false here ends the export without a text of its own; errors found in the content are the
    // list returned below.
    if (!udp.MaakUDP(doel, vluchtcode, soort, module))
        throw AbortError();
    return udp.GetFoutLijst2();
}

void Vluchtexport::UdpUitNic()
{
    const QString code = m_ctx.hoofd.GetVluchtcode();
    if (code.isEmpty())
        throw MeldingsFout(QStringLiteral("Er is geen vlucht geselecteerd!!"));
    TUdp::EisVluchtcode(code);
    const QString naam = VluchtbestandNaam(code);
    const QString bron = findIgnoringCase(Hoofd::Datamap(QStringLiteral("N")), naam);
    if (bron.isEmpty())
        throw KorvelError(QStringLiteral("Er konden geen gegevens worden gevonden in de \n\n") +
                              QStringLiteral("module Nationaal inkorfcentrum van de vlucht ") + code,
                          QStringLiteral("Bestand niet gevonden"), MessageService::Kind::Error);
    // readBytes is an argument, so the source has been read in full before any writing starts.
    try {
        // Written whole or not at all: a failed copy leaves the club's file.
        writeBytesAtomic(resolveIgnoringCase(FileNames::DataFolder, naam), readBytes(bron));
    } catch (const KorvelError &) {
        throw KorvelError(QStringLiteral("Er is een fout opgetreden bij het copieren van de gegevens"),
                          QStringLiteral("Fout bij copieren"), MessageService::Kind::Error);
    }
    m_ctx.msg.showMessage(QStringLiteral("Copieren gegevens voltooid!"));
}
