// The loft lists' bulk paths on fixed data: the clock file of the fixed
// flight of the results (testdata/results/vast/WA011234.UDP, 40 fanciers of
// club 1234 with six pigeons each, fancier 13 not a member) into an empty
// register and again; the read-out program's link files of the members
// (with prefixes, lines without a date, lines that are not used, a ring
// twice) into the register and again after some chip rings changed; and
// the reorganisation of what that left. The register and the scratch table
// after each step, and the counts, are compared byte for byte with the
// files in testdata/loftlists/vast, made once by this test from the code as
// it stood and checked by eye (see the README there).
#include "loftlists/hoklimport.h"
#include "loftlists/koppeltabellen.h"
#include "loftlists/reorganisatie.h"

#include "base/filenames.h"
#include "base/messages.h"
#include "base/textfile.h"

#include "hoklijstfixture.h"
#include "tabelinhoud.h"
#include "vastebestanden.h"

#include <QDir>

#include <map>

namespace {

QString lidnr(int d)
{
    return QStringLiteral("%1").arg(d, 4, 10, QLatin1Char('0'));
}

struct VasteHoklijst : HoklijstTest
{
    QString stamm;
    std::map<QString, QByteArray> uit;
    QStringList tellingen;

    void SetUp() override
    {
        HoklijstTest::SetUp();
        for (int d = 0; d < 40; ++d)
            if (d != 1 && d != 2 && d != 13)
                lid("1234", lidnr(d), QStringLiteral("Lid %1").arg(d));
        stamm = folder.file("Tramon/Stamm");
        QDir().mkpath(stamm + "/01234");
    }

    // The link file of member d (none for every tenth from 7): eight rings,
    // the first six those of the flight; ring 7 with prefix ABC, ring 8 with
    // a blank prefix; every third without a date; ring 2 twice, the second
    // time with another chip ring; a line starting with "0" and one of 29
    // characters, which are not used. versie changes the chip rings of
    // every fourth member.
    void schrijfKoppeltabel(int d, int versie)
    {
        if (d % 10 == 7)
            return;
        QStringList regels;
        const auto regel = [&](int g, const QString &voorloop, const QString &chip) {
            const bool datum = g % 3 != 0;
            QString r(datum ? 218 : 30 + g, QLatin1Char(' '));
            const auto zet = [&r](int kolom, const QString &w) { r.replace(kolom - 1, w.size(), w); };
            zet(1, QStringLiteral("NL"));
            zet(3, QStringLiteral("24"));
            zet(5, voorloop);
            zet(9, QStringLiteral("%1").arg(d * 100 + g, 7, 10, QLatin1Char('0')));
            zet(16, g % 2 ? QStringLiteral("M") : QStringLiteral("V"));
            zet(21, chip);
            if (datum)
                zet(213, QStringLiteral("1503") + twee(20 + d % 5));
            return r;
        };
        const QString chipVoor = versie > 0 && d % 4 == 0 ? QStringLiteral("CN") : QStringLiteral("CH");
        for (int g = 1; g <= 8; ++g) {
            const QString chip = chipVoor + QStringLiteral("%1").arg(d * 100 + g, 8, 10, QLatin1Char('0'));
            regels << regel(g, g == 7 ? QStringLiteral("ABC") : QString(), chip);
            if (g == 2)
                regels << regel(g, QString(), QStringLiteral("TWEEDE%1").arg(d, 4, 10, QLatin1Char('0')));
        }
        regels << QStringLiteral("0") + regel(9, QString(), QStringLiteral("NUL")).mid(1);
        regels << regel(10, QString(), QStringLiteral("KORT")).left(29);
        writeLines(KoppeltabelPad(stamm, "1234", lidnr(d)), regels);
    }

    static QString twee(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

    void bewaar(const QString &naam) { uit[naam + QStringLiteral(".rijen")] = tabelInhoud(hok->filePath(), false); }
};

TEST_F(VasteHoklijst, ImportsAndReorganisationOfFixedData)
{
    const QStringList wBestand = LeesHoklijstImport(QStringLiteral(KORVEL_TESTDATA "/results/vast/WA011234.UDP"));
    tellingen << QStringLiteral("UDP leeg: %1").arg(ImporteerHoklijstUdp(*dm, msg, wBestand));
    bewaar(QStringLiteral("udp_leeg"));
    tellingen << QStringLiteral("UDP opnieuw: %1").arg(ImporteerHoklijstUdp(*dm, msg, wBestand));
    bewaar(QStringLiteral("udp_opnieuw"));

    NoProgress stil;
    for (int versie = 0; versie <= 1; ++versie) {
        for (int d = 0; d < 40; ++d)
            schrijfKoppeltabel(d, versie);
        KoppeltabelImport import(*dm, stamm);
        import.ImporteerAlleLeden(stil);
        tellingen << QStringLiteral("koppeltabellen %1: %2 liefhebbers, %3 ringen")
                         .arg(versie)
                         .arg(import.AantalLiefhebbers)
                         .arg(import.AantalRingen);
        bewaar(QStringLiteral("koppel_%1").arg(versie));
    }

    // Twins of the prefixed rings: XYZ for every fifth member, and a
    // prefixed twin of a ring without prefix.
    for (int d = 0; d < 40; d += 5) {
        ring("1234", lidnr(d), "24", "XYZ", QStringLiteral("%1").arg(d * 100 + 7, 7, 10, QLatin1Char('0')),
             {{"Kleur", "Xyz"}, {"Selectie2", true}});
        ring("1234", lidnr(d), "24", "AAA", QStringLiteral("%1").arg(d * 100 + 1, 7, 10, QLatin1Char('0')),
             {{"Kleur", "Aaa"}});
    }
    Table tmp(QString(), FileNames::TmpHok, TmpHokDefinitie());
    ReorganiseerHoklijsten(*hok, tmp);
    bewaar(QStringLiteral("reorganisatie"));
    tmp.close();
    uit[QStringLiteral("tmphok.rijen")] = tabelInhoud(tmp.filePath(), false);
    uit[QStringLiteral("tellingen")] = encodeLines(tellingen);
    EXPECT_EQ(msg.texts(), QStringList());

    hok->close();
    vergelijkMetVast(QStringLiteral("loftlists/vast"), uit);
}

} // namespace
