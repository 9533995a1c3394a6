/*
 * Fetches the clock and pigeon data of one participant for the open flight by running an external
 * program, and takes the file it leaves into the flight tables. Both downloads check the member
 * key and flight code, remove the file of an earlier run, start the program and look for the new
 * file. They differ after that: the Tipes path copies fields from the type 3 and type 4 lines into
 * rows that exist already, while the Benzing path rewrites the file first and leaves the merging
 * to LeesUDP. The flight code comes from the shared InkorfLijst, whose panel is shown again after
 * a Benzing read.
 */
#include "entry/klokdownload.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/launcher.h"
#include "base/lijstinmelding.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "entry/inkrflst.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "udp/tudp.h"
#include "udp/udpcontrole.h"
#include "udp/udplayout.h"
#include "udp/udprec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString kLidnummer = QStringLiteral("Lidnummer");

bool isLidnummer(const QString &lidnummer)
{
    return isValidStoredValue(StoredField::Lidnummer, lidnummer);
}

// An empty path or a file that isn't there counts as done, so callers can pass the result of
// findIgnoringCase without testing it. A file that stays behind is an error, because a later step
// would take it for a new one.
void verwijder(const QString &pad)
{
    if (!QFileInfo::exists(pad))
        return;
    // Windows refuses to delete a read-only file.
    MaakSchrijfbaar(pad);
    if (!QFile::remove(pad))
        throw FileError(QStringLiteral("Oud bestand %1 kon niet worden verwijderd!").arg(QDir::toNativeSeparators(pad)));
}

} // namespace

KlokDownload::KlokDownload(AppContext &context, InkorfLijst &lijst) : m_ctx(context), m_lijst(lijst)
{}

QString KlokDownload::programma(const QString &naam) const
{
    return vindProgramma(m_ctx.hoofd.GetProgrammamap(), programmaBestand(naam));
}

// Throws on the first of the two keys that fails. Both end up in file names and program arguments,
// so this has to run before either is built.
void KlokDownload::eisSleutel(const QString &lidnummer, const QString &vluchtcode)
{
    if (!isLidnummer(lidnummer))
        throw KorvelError(QLatin1Char('"') + lidnummer + QStringLiteral("\" is geen geldig lidnummer!"));
    TUdp::EisVluchtcode(vluchtcode);
}

// The third argument is the flight code without its letter: "A07" gives "07".
QStringList KlokDownload::TipesArgumenten(const QString &bestandsnaam, const QString &losjaar, const QString &vluchtcode)
{
    return {bestandsnaam, losjaar, vluchtcode.mid(1, 2)};
}

// The period asked for runs from a week before the release to a week after it: a release on
// 2024-06-08 gives 2024-06-01 and 2024-06-15. addDays carries over month and year ends.
QStringList KlokDownload::BenzingArgumenten(const QString &lidnummer, const QDate &losdatum, const QString &vluchtcode)
{
    const QString formaat = QStringLiteral("yyyy-MM-dd");
    return {QStringLiteral("Korvel"),
            QStringLiteral("Benzing"),
            lidnummer,
            losdatum.addDays(-7).toString(formaat),
            losdatum.addDays(7).toString(formaat),
            vluchtcode,
            QStringLiteral("W")};
}

// Day 5, month 6, year "24" becomes 5 June 2024. A year of one or three digits is refused by the
// length test, and a day such as 31 February only by QDate itself.
std::optional<QDate> KlokDownload::Losdatum(const QString &dag, const QString &maand, const QString &jaar)
{
    const QString volJaar = jaar.size() == 2 ? QStringLiteral("20") + jaar : jaar;
    if (!IsNumeriek(dag) || !IsNumeriek(maand) || !IsNumeriek(volJaar) || volJaar.size() != 4)
        return std::nullopt;
    const QDate datum(volJaar.toInt(), maand.toInt(), dag.toInt());
    return datum.isValid() ? std::optional<QDate>(datum) : std::nullopt;
}

// ---- Tipes -----------------------------------------------------------------------

void KlokDownload::LaadTipesVanServer()
{
    TDM &dm = m_ctx.dm;
    MessageService &msg = m_ctx.msg;
    Table &duiven = dm.tbUDP4;
    Table &klokken = dm.tbUDP3;
    duiven.ensureOpen();
    klokken.ensureOpen();
    // The member is taken from the current pigeon row, not from the participant list. Without a
    // pigeon row the key stays empty and is left to eisSleutel.
    const QString lidnummer = duiven.hasRow() ? duiven.str(kLidnummer) : QString();
    const QString code = m_lijst.GetVluchtcode();
    eisSleutel(lidnummer, code);

    try {
        const QString programmamap = m_ctx.hoofd.GetProgrammamap();
        const QString udpMap = QDir(programmamap).filePath(QStringLiteral("udp"));
        QDir().mkpath(udpMap);
        const QString naam = fileNameFrom({{StoredField::Vluchtcode, code.toLower()},
                                           QStringLiteral("-"),
                                           {StoredField::Lidnummer, lidnummer},
                                           QStringLiteral(".udp")});
        // This must come before the program runs. The file's presence is later the only proof of a
        // successful download, so an old one left here would be read as new.
        verwijder(findIgnoringCase(udpMap, naam));

        Table &lossing = dm.tbLossingen;
        lossing.ensureOpen();
        lossing.findKey({code});
        const QString losjaar = lossing.str(QStringLiteral("LosJaar"));

        const QString exe = programma(FileNames::Tipes);
        const QString exeNaam = programmaBestand(FileNames::Tipes);
        // A program that is missing or does not start is told of, and the
        // download goes on to its end: the missing file ends it.
        if (exe.isEmpty())
            ToonFout(msg, QStringLiteral("Het programma %1 kon niet worden gevonden in de map %2!\n"
                                         "Download en installeer de laatste update van Korvel\n\n"
                                         "Controleer of het programma niet is verwijderd door een antivirus-programma")
                              .arg(exeNaam, QDir::toNativeSeparators(programmamap)));
        // A missing program is treated as one that did not start, so the user gets both messages
        // before the search for the file ends the download.
        const Launcher::Afloop afloop =
            exe.isEmpty() ? Launcher::Afloop::NietGestart
                          : m_ctx.launcher.run(exe, TipesArgumenten(naam, losjaar, code), programmamap).afloop;
        if (afloop == Launcher::Afloop::NietGestart)
            ToonFout(msg, QStringLiteral("Het programma %1 kon niet worden uitgevoerd!").arg(exeNaam));
        // A download that the user stopped may have left half a file.
        if (afloop == Launcher::Afloop::Gestopt)
            return;

        // The exit code isn't looked at here; only the file counts. The search ignores case, so
        // the name may come back in capitals.
        const QString pad = findIgnoringCase(udpMap, naam);
        if (pad.isEmpty()) {
            Table &deelnemers = dm.tbUDP1;
            deelnemers.ensureOpen();
            throw KorvelError(
                QStringLiteral("Er kon geen Tipes-bestand worden gedownload \nvan de server voor lidnummer ") +
                (deelnemers.hasRow() ? deelnemers.str(kLidnummer) : QString()) + QStringLiteral("\nvoor vlucht ") + code);
        }
        const QStringList regels = readLines(pad);

        // Clocks and pigeons share one transaction, committed only after both passes over the
        // lines.
        TableTransaction transactie{&klokken, &duiven};
        for (const QString &regel : regels) {
            if (!regel.startsWith(QLatin1Char('3')))
                continue;
            const TUDP3Rec rec(regel);
            if (rec.GetLidnummer() != lidnummer)
                continue;
            // Only clocks that the flight already has are updated; a line for an unknown clock is
            // passed over and adds no row.
            if (!klokken.findKey({lidnummer, TekstNaarGetal(rec.GetKloknummer())}))
                continue;
            klokken.edit();
            klokken.setValue(QStringLiteral("MKAfslagdag"), rec.GetMKAfslagdag());
            klokken.setValue(QStringLiteral("MKAfslagtijd"), rec.GetMKAfslagtijd());
            klokken.setValue(QStringLiteral("LKAfslagdag"), rec.GetLKAfslagdag());
            klokken.setValue(QStringLiteral("LKAfslagtijd"), rec.GetLKAfslagtijd());
            klokken.post();
        }
        klokken.first();
        for (const QString &regel : regels) {
            if (!regel.startsWith(QLatin1Char('4')))
                continue;
            const TUDP4Rec rec(regel);
            // A pigeon line with clock "00" or arrival day "0000" is skipped, so the pigeon's row
            // keeps what it held.
            if (rec.GetLidnummer() != lidnummer || rec.GetKloknummer() == QLatin1String("00") ||
                rec.GetAankomstdag() == QLatin1String("0000"))
                continue;
            if (!duiven.findKey({lidnummer, TekstNaarGetal(rec.GetGetekende())}))
                continue;
            duiven.edit();
            duiven.setValue(QStringLiteral("Kloknummer"), TekstNaarGetal(rec.GetKloknummer()));
            duiven.setValue(QStringLiteral("Vaknummer"), TekstNaarGetal(rec.GetVaknummer()));
            duiven.setValue(QStringLiteral("Aankomstdag"), rec.GetAankomstdag());
            duiven.setValue(QStringLiteral("Aankomsttijd"), rec.GetAankomsttijd());
            duiven.setValue(QStringLiteral("Controletijd"), rec.GetControletijd());
            // Going through a number drops leading zeros: "01" is stored as "1".
            duiven.setValue(QStringLiteral("Controleklok"), QString::number(TekstNaarGetal(rec.GetControleklok())));
            // Text already in the row wins over the text in the file. Only when both are blank, or
            // the outcome is "00000004", does "TIPES" take its place.
            QString merk = duiven.str(QStringLiteral("MerkspecifiekeGegevens")).trimmed();
            if (merk.isEmpty())
                merk = rec.GetMerkspecifiekeGegevens().trimmed();
            if (merk.isEmpty() || merk == QLatin1String("00000004"))
                merk = QStringLiteral("TIPES");
            duiven.setValue(QStringLiteral("MerkspecifiekeGegevens"), merk);
            duiven.post();
        }
        transactie.commit();
        duiven.first();
    } catch (...) {
        // By now the transaction object has been destroyed by stack unwinding. A row still being
        // edited is given up here, so that neither table is left in editing when the exception
        // reaches the caller.
        if (klokken.state() != Table::State::Browse)
            klokken.cancel();
        if (duiven.state() != Table::State::Browse)
            duiven.cancel();
        throw;
    }
}

// ---- Benzing ---------------------------------------------------------------------

bool KlokDownload::LaadBenzingVanServer()
{
    TDM &dm = m_ctx.dm;
    const QString code = m_lijst.GetVluchtcode();
    Table &lossing = dm.tbLossingen;
    lossing.ensureOpen();
    lossing.findKey({code});
    const QString dag = lossing.str(QStringLiteral("LosDag"));
    const QString maand = lossing.str(QStringLiteral("LosMaand"));
    const QString jaar = lossing.str(QStringLiteral("LosJaar"));

    QString melding;
    std::optional<QDate> losdatum;
    if (jaar.isEmpty() || maand.isEmpty() || dag.isEmpty()) {
        melding = QStringLiteral("Er is geen lossingsdatum ingegeven voor deze vlucht!");
    } else {
        // A complete but impossible date stops at once, before the old file is touched. An
        // incomplete one is only noted in melding.
        losdatum = Losdatum(dag, maand, jaar);
        if (!losdatum)
            throw MeldingsFout(QStringLiteral("Ongeldige lossingsdatum"));
    }
    const QString lidnummer = m_lijst.GetLidnummer();
    if (lidnummer.isEmpty())
        melding += QStringLiteral("Selecteer eerst een liefhebber!\n\n");
    // From here on an empty melding means that losdatum holds a date; the dereferences below
    // depend on it.
    if (!losdatum)
        melding += QStringLiteral("Geen datum bekend!");
    // Without a participant, or with a key that names no file, there is no
    // old file to remove.
    if (!melding.isEmpty() && (!isLidnummer(lidnummer) || !TUdp::IsGeldigeVluchtcode(code)))
        throw MeldingsFout(melding);
    eisSleutel(lidnummer, code);

    const QString programmamap = m_ctx.hoofd.GetProgrammamap();
    const QString tmp = QDir(programmamap).filePath(QStringLiteral("Tmp"));
    const QString naam = fileNameFrom({QStringLiteral("W"),
                                       {StoredField::Vluchtcode, code},
                                       {StoredField::Lidnummer, lidnummer},
                                       QStringLiteral(".UDP")});
    // The file of an earlier download goes, also when nothing is started.
    verwijder(findIgnoringCase(tmp, naam));
    if (!melding.isEmpty())
        throw MeldingsFout(melding);
    const QString exe = programma(FileNames::HuisAfslag);
    if (exe.isEmpty())
        throw MeldingsFout(OntbrekendProgrammaTekst(programmaBestand(FileNames::HuisAfslag), programmamap));
    QDir().mkpath(tmp);
    const Launcher::Uitvoering resultaat = m_ctx.launcher.run(exe, BenzingArgumenten(lidnummer, *losdatum, code),
                                                              programmamap);
    if (resultaat.afloop == Launcher::Afloop::NietGestart)
        throw KorvelError(QStringLiteral("Fout bij opstarten van %1").arg(programmaBestand(FileNames::HuisAfslag)),
                          QStringLiteral("KRTHuisAfslag fout"), MessageService::Kind::Error);
    const QString pad = findIgnoringCase(tmp, naam);
    // All three must hold: the program ended by itself, returned 0 and left a file. A file next to
    // another exit code is not read.
    if (resultaat.afloop != Launcher::Afloop::Beeindigd || resultaat.exitCode != 0 || pad.isEmpty())
        return false;

    // The rewrite comes before the read, since LeesUDP takes the file from the same path. The date
    // goes along as six digits: 5 June 2024 is "050624".
    BewerkBenzingBestand(pad, lidnummer, losdatum->toString(QStringLiteral("ddMMyy")));
    bool gelezen = false;
    {
        // The panel shows the participant as the tables hold him, whatever
        // the read did.
        const auto toon = qScopeGuard([this] { m_lijst.ToonDeelnemer(); });
        // The inner block ends before the result is tested, so the panel is already up to date
        // when the error below is thrown. The guard also runs when LeesUDP itself throws.
        gelezen = m_lijst.Udp().LeesUDP(pad);
    }
    if (!gelezen)
        throw KorvelError(m_lijst.Udp().GetStatus());
    return true;
}

void KlokDownload::BewerkBenzingBestand(const QString &pad, const QString &lidnummer, const QString &losdatum)
{
    MessageService &msg = m_ctx.msg;
    // Cuts off four characters, so pad must end in an extension of that length: "WA0712345678.UDP"
    // becomes "WA0712345678_ORG.UDP".
    const QString origineel = pad.left(pad.size() - 4) + QStringLiteral("_ORG.UDP");
    // QFile::copy doesn't overwrite; with an earlier copy in place it would fail.
    verwijder(origineel);
    if (!QFile::copy(pad, origineel))
        throw FileError(QStringLiteral("Het bestand %1 kon niet worden gekopieerd.").arg(QDir::toNativeSeparators(pad)));

    const QStringList regels = readLines(origineel);
    const QStringList fouten = ControleerUdpRegels(regels, msg);
    if (!fouten.isEmpty())
        throw KorvelError(QStringLiteral("Het bestand van Benzing is niet correct en wordt niet ingelezen:\n\n") +
                          LijstInMelding(fouten));
    for (const QString &regel : regels) {
        if (!regel.startsWith(QLatin1Char('0')))
            continue;
        const QString datum = UdpLayout::Lees(UdpLayout::Record0().veld(u"Losdatum"), regel);
        // The dates are compared only when both are known: a blank or "000000" in the file, or an
        // empty losdatum, lets the file through.
        if (!losdatum.isEmpty() && !datum.trimmed().isEmpty() && datum != QLatin1String("000000") && datum != losdatum)
            throw KorvelError(QStringLiteral("Het bestand van Benzing hoort niet bij deze vlucht: losdatum %1-%2-%3.")
                                  .arg(datum.left(2), datum.mid(2, 2), datum.mid(4, 2)));
        // Only the first type 0 line is judged.
        break;
    }

    // The lines were checked above; a changed line gets its check field
    // anew, and the closing record the totals of the lines that stay, so the
    // read that follows finds the file correct.
    auto metControle = [&msg](const QString &regel) {
        // The check field is calculated over the data part alone, so the old one is cut off before
        // the new one is appended.
        const QString data = UdpLayout::Datadeel(regel);
        return data + TUdp::BerekenCRC(data, msg);
    };
    const QString club = m_ctx.hoofd.GetVerenigingsnummer();
    QStringList uit;
    uit.reserve(regels.size());
    for (const QString &regel : regels) {
        const QChar soort = regel.isEmpty() ? QChar() : regel[0];
        // An empty line gives a null character, which sorts below '1', so it is copied unchanged
        // like the types outside 1 to 4.
        if (soort < QLatin1Char('1') || soort > QLatin1Char('4')) {
            uit << regel;
            continue;
        }
        TUDPRec kop(regel);
        if (kop.GetLidnummer() != lidnummer)
            continue;
        switch (soort.unicode()) {
        case '1': {
            TUDP1Rec r(regel);
            r.SetInkorfcentrum(club);
            uit << metControle(r.GetRecord());
            break;
        }
        case '2': {
            TUDP2Rec r(regel);
            r.SetInkorfcentrum(club);
            uit << metControle(r.GetRecord());
            break;
        }
        case '3': {
            TUDP3Rec r(regel);
            r.SetInkorfcentrum(club);
            uit << metControle(r.GetRecord());
            break;
        }
        // Only type 4, the pigeon lines, can get here, because the range test above let through
        // nothing but 1 to 4.
        default: {
            TUDP4Rec r(regel);
            r.SetInkorfcentrum(club);
            r.SetMerkspecifiekeGegevens(QStringLiteral("BENZING"));
            uit << metControle(r.GetRecord());
            break;
        }
        }
    }
    m_lijst.Udp().HerberekenKopie(uit, m_lijst.GetVluchtcode());
    // The first write to pad. Whatever throws earlier leaves the downloaded file as it was.
    writeLines(pad, uit);
}
