/*
 * Works on the shared members table of the data module, whose current row is the state its methods
 * have in common: Positioneer and GaNaarLid move it, VerwijderTitel and VerwijderLid act on it.
 * The operations that go through leden() open the table first when needed. Voorbereiden has to run
 * before Verenigingen() has the mode's clubs to offer.
 */
#include "masterdata/ledenbst.h"

#include "base/filenames.h"
#include "base/launcher.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/versel.h"

#include <QDir>

Ledenbestand::Ledenbestand(AppContext &context) : m_ctx(context), m_zoeker(context.dm.tbLeden, context.hoofd)
{}

Table &Ledenbestand::leden()
{
    Table &t = m_ctx.dm.tbLeden;
    t.ensureOpen();
    return t;
}

bool Ledenbestand::IsVerenigingVast() const
{
    return !m_ctx.hoofd.IsVerenigingenModus();
}

QString Ledenbestand::Voorbereiden()
{
    VerSelectie selectie(m_ctx.dm);
    selectie.MaakTabel();
    // Cleared before the early return, so that a fixed-club mode offers no clubs left from an
    // earlier showing.
    m_verenigingen.clear();
    if (IsVerenigingVast())
        return m_ctx.hoofd.GetVerenigingsnummer();
    m_verenigingen = VerSelectie::ModusVerenigingen(m_ctx.hoofd);
    selectie.Vul(m_verenigingen);
    return {};
}

void Ledenbestand::Positioneer(const QString &vernr, const QString &lidnr)
{
    m_zoeker.ZoekDichtstbij(vernr, lidnr);
}

void Ledenbestand::ZetOpLedenlijst(bool aan)
{
    leden().setForAll(QStringLiteral("OpLedenlijst"), aan);
}

QString Ledenbestand::VerwijderTitel() const
{
    // Reads the table without opening it, so it must already be open and stand on the member that
    // VerwijderLid is to delete.
    const Table &t = m_ctx.dm.tbLeden;
    return Lidnummer{t.str(QStringLiteral("Vernr")), t.str(QStringLiteral("Lidnr"))}.Weergave() + QLatin1Char(' ') +
           t.str(QStringLiteral("Naam"));
}

void Ledenbestand::VerwijderLid()
{
    Table &t = leden();
    if (t.hasRow())
        t.del();
}

void Ledenbestand::VerwijderAlleLeden()
{
    Table &t = leden();
    t.emptyTable();
    t.first();
}

bool Ledenbestand::GaNaarLid(const QString &lidnummer)
{
    const Lidnummer lid = Lidnummer::Uit(lidnummer);
    return leden().findKey({lid.vernr, lid.lidnr});
}

QString Ledenbestand::RolvakArgument() const
{
    return QDir::toNativeSeparators(Hoofd::Ledenmap(m_ctx.hoofd.GetGroep()) + QLatin1Char('/'));
}

void Ledenbestand::AfdrukkenLeden()
{
    const QString naam = programmaBestand(FileNames::Rolvak);
    const QString pad = vindProgramma(m_ctx.hoofd.GetProgrammamap(), naam);
    // An empty path means the program was not found; that is told with the folder searched, apart
    // from a program that was found but did not start.
    if (pad.isEmpty())
        throw MeldingsFout(OntbrekendProgrammaTekst(naam, m_ctx.hoofd.GetProgrammamap()));
    if (m_ctx.launcher.run(pad, {RolvakArgument()}, m_ctx.hoofd.GetProgrammamap()).afloop == Launcher::Afloop::NietGestart)
        throw KorvelError(QStringLiteral("Fout bij opstarten van %1").arg(naam), QStringLiteral("PrintFout!"),
                          MessageService::Kind::Error);
}
