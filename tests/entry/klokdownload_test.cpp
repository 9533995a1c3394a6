// The clock makers' downloads of the basketing list, with stand-in scripts
// for the makers' programs that record their argument lists.
#include "inkorf_fixture.h"

#include "base/textfile.h"
#include "entry/klokdownload.h"
#include "udp/tudp.h"
#include "udp/udplayout.h"

#include "standin.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// One participant with clock 1 and five pigeons on that clock, of which only pigeon 2 has a brand
// already. The tests run a download against this and look at what changed in the tables.
struct KlokDownloadTest : InkorfTest
{
    // It is given the base fixture's context and list. As a member of the derived fixture it is
    // destroyed before them.
    std::unique_ptr<KlokDownload> download;

    void SetUp() override
    {
        InkorfTest::SetUp();
        open();
        voegToe("12340001", "5", {1});
        Table &klokken = dm->tbUDP3;
        klokken.insert();
        klokken.setValue("Lidnummer", "12340001");
        klokken.setValue("Kloknummer", 1);
        // An unset day that the download has to replace, so a merged clock line can be told from
        // an untouched one.
        klokken.setValue("MKAfslagdag", "0000");
        klokken.post();
        // Indexed by pigeon number minus one: pigeon 2 gets BENZING and the others an empty brand.
        const QStringList merken = {"", "BENZING", "", "", ""};
        for (int g = 1; g <= 5; ++g) {
            Table &d = dm->tbUDP4;
            d.insert();
            d.setValue("Lidnummer", "12340001");
            d.setValue("Getekende", g);
            d.setValue("Kloknummer", 1);
            d.setValue("MerkspecifiekeGegevens", merken[g - 1]);
            d.post();
        }
        // The inserts leave the tables at the last row written. The list goes back to the
        // participant and the pigeon table to its first row, because without a current pigeon the
        // Tipes download ends up with an empty member number.
        lijst->GaNaarDeelnemer("12340001");
        dm->tbUDP4.first();
        download = std::make_unique<KlokDownload>(*ctx, *lijst);
    }

    static QString regel(const UdpLayout::Record &r, const QHash<QString, QString> &w) { return UdpLayout::Maak(r, w); }
    // The check code is computed over the finished data and put behind it, so a line must not be
    // changed after this call.
    QString metCrc(const QString &data) { return data + TUdp::BerekenCRC(data, msg); }

    QStringList argumenten() const
    {
        return QFile::exists("argumenten.txt") ? readLines("argumenten.txt") : QStringList{"<niet gestart>"};
    }
    QVariantMap duif(int g) { return rij(dm->tbUDP4, {"12340001", g}); }
    QVariantMap rij(Table &t, const QVariantList &sleutel) { return tabelRij(t, sleutel); }
};

// ---- Tipes ---------------------------------------------------------------------

TEST_F(KlokDownloadTest, TipesUpdatesOnlyClocksAndPigeonsTheFlightHolds)
{
    using UdpLayout::Record3;
    using UdpLayout::Record4;
    // One line for each way a merge can go: clock 1 is known and clock 5 is not; pigeons 1, 2, 4
    // and 5 each have a different brand in the table or in the line; pigeon 3 comes with clock 00;
    // pigeon 9 is not in the flight.
    const QStringList antwoord = {
        regel(Record3(), {{"Lidnummer", "12340001"},
                          {"Kloknummer", "01"},
                          {"MKAfslagdag", "0305"},
                          {"MKAfslagtijd", "201500"},
                          {"LKAfslagdag", "0305"},
                          {"LKAfslagtijd", "201510"}}),
        regel(Record3(), {{"Lidnummer", "12340001"}, {"Kloknummer", "05"}, {"MKAfslagdag", "0305"}}),
        regel(Record4(), {{"Lidnummer", "12340001"},
                          {"Getekende", "001"},
                          {"Kloknummer", "01"},
                          {"Vaknummer", "012"},
                          {"Aankomstdag", "0205"},
                          {"Aankomsttijd", "143015"},
                          {"Controletijd", "143020"},
                          {"Controleklok", "03"}}),
        regel(Record4(), {{"Lidnummer", "12340001"},
                          {"Getekende", "002"},
                          {"Kloknummer", "01"},
                          {"Aankomstdag", "0205"},
                          {"Aankomsttijd", "150000"},
                          {"MerkspecifiekeGegevens", "ABC12345"}}),
        regel(Record4(), {{"Lidnummer", "12340001"},
                          {"Getekende", "003"},
                          {"Kloknummer", "00"},
                          {"Aankomstdag", "0205"},
                          {"Aankomsttijd", "150000"}}),
        regel(Record4(), {{"Lidnummer", "12340001"},
                          {"Getekende", "004"},
                          {"Kloknummer", "01"},
                          {"Aankomstdag", "0205"},
                          {"Aankomsttijd", "151000"},
                          {"MerkspecifiekeGegevens", "00000004"}}),
        regel(Record4(), {{"Lidnummer", "12340001"},
                          {"Getekende", "005"},
                          {"Kloknummer", "01"},
                          {"Aankomstdag", "0205"},
                          {"Aankomsttijd", "152000"},
                          {"MerkspecifiekeGegevens", "XYZ"}}),
        regel(Record4(), {{"Lidnummer", "12340001"}, {"Getekende", "009"}, {"Kloknummer", "01"}, {"Aankomstdag", "0205"}}),
    };
    // The answer has to be on disk before the download starts, as the script only copies it to the
    // name that it gets as first argument.
    writeLines("antwoord.udp", antwoord);
    maakStandIn(folder.path(), "KR-Tipes", R"(printf '%s\n' "$@" > argumenten.txt; cp antwoord.udp "udp/$1")");

    download->LaadTipesVanServer();

    // The file name is built from the flight code in lower case and the member number. The year
    // and the last part of the flight code follow it.
    EXPECT_EQ(argumenten(), (QStringList{"a01-12340001.udp", jaar, "01"}));
    const QVariantMap klok = rij(dm->tbUDP3, {"12340001", 1});
    EXPECT_EQ(klok["MKAfslagdag"].toString(), "0305");
    EXPECT_EQ(klok["MKAfslagtijd"].toString(), "201500");
    EXPECT_EQ(klok["LKAfslagtijd"].toString(), "201510");
    // The lines for clock 5 and pigeon 9 have no row to update and must not add one, so the counts
    // stay at 1 and 5.
    EXPECT_EQ(rijen(dm->tbUDP3).size(), 1);
    EXPECT_EQ(rijen(dm->tbUDP4).size(), 5);

    const QVariantMap d1 = duif(1);
    // The zeros in front go when a number field is stored: "012" becomes 12, and the control clock
    // "03" reads back as "3".
    EXPECT_EQ(d1["Vaknummer"].toInt(), 12);
    EXPECT_EQ(d1["Aankomstdag"].toString(), "0205");
    EXPECT_EQ(d1["Aankomsttijd"].toString(), "143015");
    EXPECT_EQ(d1["Controletijd"].toString(), "143020");
    EXPECT_EQ(d1["Controleklok"].toString(), "3");
    // The brand field: an empty field takes the line's (empty: TIPES), a
    // filled one keeps its own, "00000004" becomes TIPES.
    EXPECT_EQ(d1["MerkspecifiekeGegevens"].toString(), "TIPES");
    // The line carried ABC12345, but a brand already filled in wins. The arrival time of the same
    // line is still taken over, so the brand does not decide whether a line is merged.
    EXPECT_EQ(duif(2)["MerkspecifiekeGegevens"].toString(), "BENZING");
    EXPECT_EQ(duif(2)["Aankomsttijd"].toString(), "150000");
    // The line named clock 00, so the pigeon keeps its empty arrival time.
    EXPECT_EQ(duif(3)["Aankomsttijd"].toString(), "");
    EXPECT_EQ(duif(4)["MerkspecifiekeGegevens"].toString(), "TIPES");
    EXPECT_EQ(duif(5)["MerkspecifiekeGegevens"].toString(), "XYZ");
}

TEST_F(KlokDownloadTest, TipesFailures)
{
    // No program: it is reported missing, cannot run, and leaves no file.
    const QString naam = programmaBestand("KR-Tipes");
    // One attempt gives three messages in this order: the program is missing, it could not be run,
    // and no file came for this member and flight.
    msg.expect("Het programma " + naam + " kon niet worden gevonden in de map " + QDir::toNativeSeparators(folder.path()) +
               "!\nDownload en installeer de laatste update van Korvel\n\n"
               "Controleer of het programma niet is verwijderd door een antivirus-programma")
        .expect("Het programma " + naam + " kon niet worden uitgevoerd!")
        .expect("Er kon geen Tipes-bestand worden gedownload \nvan de server voor lidnummer 12340001\nvoor vlucht A01");
    EXPECT_FALSE(Probeer(msg, [&] { download->LaadTipesVanServer(); })); // as the button runs it
    msg.verify();

    // A participant without pigeons has no key: nothing is started.
    maakStandIn(folder.path(), "KR-Tipes", R"(printf '%s\n' "$@" > argumenten.txt)");
    lijst->GaNaarDeelnemer("12340001");
    Table &d = dm->tbUDP4;
    // Every round goes back to the first row before looking whether there is one, as the deletion
    // may leave the table anywhere. The loop ends when no pigeon is left.
    while (d.first(), d.hasRow())
        d.del();
    msg.expect("\"\" is geen geldig lidnummer!");
    EXPECT_FALSE(Probeer(msg, [&] { download->LaadTipesVanServer(); }));
    EXPECT_EQ(argumenten(), QStringList{"<niet gestart>"});
}

// ---- Benzing ---------------------------------------------------------------------

TEST_F(KlokDownloadTest, BenzingArgumentsSpanAWeekEachSideOfTheRelease)
{
    // Seven days before 3 January 2025 is 27 December 2024 and seven days after is 10 January, so
    // the range has to be computed with real dates across the year end.
    EXPECT_EQ(KlokDownload::BenzingArgumenten("12340001", QDate(2025, 1, 3), "A01"),
              (QStringList{"Korvel", "Benzing", "12340001", "2024-12-27", "2025-01-10", "A01", "W"}));
    // Days and months without a leading zero and a year of two digits are accepted. A day that
    // does not exist, such as 31 February, gives no date.
    EXPECT_EQ(KlokDownload::Losdatum("3", "1", "25"), QDate(2025, 1, 3));
    EXPECT_FALSE(KlokDownload::Losdatum("31", "02", "2025"));
}

TEST_F(KlokDownloadTest, BenzingMergesTheCheckedFileOfTheOneMember)
{
    using UdpLayout::Record0;
    using UdpLayout::Record1;
    using UdpLayout::Record4;
    // The file names club 9999 where the flight has 1234, and it holds a second member who was not
    // asked for. Both have to be put right before the merge.
    QStringList regels = {
        metCrc(regel(Record0(), {{"Losdatum", "0205" + jaar.right(2)}, {"Losplaatsnaam", "Quievrain"}})),
        metCrc(regel(Record1(), {{"Inkorfcentrum", "9999"}, {"Lidnummer", "12340001"}, {"Naam", "Jansen, H."}})),
        metCrc(regel(Record4(), {{"Inkorfcentrum", "9999"},
                                 {"Lidnummer", "12340001"},
                                 {"Getekende", "001"},
                                 {"Kloknummer", "01"},
                                 {"Aankomstdag", "0205"},
                                 {"Aankomsttijd", "143015"}})),
        metCrc(regel(Record1(), {{"Inkorfcentrum", "9999"}, {"Lidnummer", "12340002"}, {"Naam", "Bakker, G."}})),
    };
    // The closing record carries three totals: over the lines of type 1, over the lines of type 4,
    // and over the first 35 characters of the latter. They are summed over the complete lines,
    // check codes included, and also count the other member.
    double c1 = 0, c4 = 0, inkorf = 0;
    for (const QString &r : regels) {
        if (r.startsWith('1'))
            c1 += TUdp::Tekensom(r);
        if (r.startsWith('4')) {
            c4 += TUdp::Tekensom(r);
            inkorf += TUdp::Tekensom(QStringView(r).left(35));
        }
    }
    // The totals are doubles. Passing them through qint64 writes all their digits, where
    // QString::number on a double would round to six and could switch to an exponent.
    regels << metCrc(regel(UdpLayout::Record9(), {{"Controle1", QString::number(qint64(c1))},
                                                  {"Controle4", QString::number(qint64(c4))},
                                                  {"Inkorfcontrole", QString::number(qint64(inkorf))}}));
    writeLines("antwoord.udp", regels);
    // The script's third and sixth arguments are the member number and the flight code, so the
    // file becomes Tmp/WA0112340001.UDP, where the download looks for it.
    maakStandIn(folder.path(), "KRTHuisAfslag",
                R"(printf '%s\n' "$@" > argumenten.txt; cp antwoord.udp "Tmp/W$6$3.UDP"; exit 0)");

    EXPECT_TRUE(download->LaadBenzingVanServer());
    EXPECT_EQ(lijst->Udp().GetStatus(), "Bestand is correct");
    EXPECT_EQ(lijst->Udp().GetAantalCRCFouten(), 0);

    // The release is on 2 May of the fixture's year, so the range asked for runs from 25 April to
    // 9 May.
    const QDate los(jaar.toInt(), 5, 2);
    EXPECT_EQ(argumenten(), (QStringList{"Korvel", "Benzing", "12340001", los.addDays(-7).toString("yyyy-MM-dd"),
                                         los.addDays(7).toString("yyyy-MM-dd"), "A01", "W"}));
    // The file as received is kept under _ORG, unchanged down to the other member's line; the file
    // without that suffix is the rewritten one.
    EXPECT_EQ(readLines("Tmp/WA0112340001_ORG.UDP"), regels);
    const QStringList herschreven = readLines("Tmp/WA0112340001.UDP");
    ASSERT_EQ(herschreven.size(), 4); // the other member's line left out
    // The club of the flight has replaced 9999 in the member's line. In the pigeon's line the
    // empty brand is filled in, padded to the eight characters of its field.
    EXPECT_EQ(herschreven[1].mid(3, 4), "1234");
    EXPECT_EQ(herschreven[2].mid(124, 8), "BENZING ");
    EXPECT_EQ(duif(1)["Aankomsttijd"].toString(), "143015");
    EXPECT_EQ(duif(1)["MerkspecifiekeGegevens"].toString(), "BENZING");
    // The other member must not turn up as a participant of this flight.
    EXPECT_TRUE(rij(dm->tbUDP1, {"12340002"}).isEmpty());
}

TEST_F(KlokDownloadTest, BenzingRefusals)
{
    // No program: it is named with the folder it was looked for in.
    msg.expect("Het bestand \"" + programmaBestand("KRTHuisAfslag") + "\" ontbreekt in de map \"" +
               QDir::toNativeSeparators(folder.path()) + "\"!");
    EXPECT_FALSE(Probeer(msg, [&] { download->LaadBenzingVanServer(); }));
    msg.verify();

    // Only %1 is filled in by arg, since it looks for a percent sign with a number; the %s of
    // printf stays as it is. The script writes the answer whatever its exit code, so the code
    // alone makes the difference between the runs.
    const QString schrijf = R"(printf '%s\n' "$@" > argumenten.txt; cp antwoord.udp "Tmp/W$6$3.UDP"; exit %1)";
    // A file whose check fields do not match is not merged.
    writeLines("antwoord.udp", {"0000515062407300123Quievrain" + QString(8, '0'), "9040000"});
    maakStandIn(folder.path(), "KRTHuisAfslag", QString(schrijf).arg(0));
    msg.expect("Het bestand van Benzing is niet correct en wordt niet ingelezen:\n\nRegel 1: onjuiste CRC-code");
    EXPECT_FALSE(Probeer(msg, [&] { download->LaadBenzingVanServer(); }));
    msg.verify();
    // The refusal comes before the merge, so the pigeon is as it was.
    EXPECT_EQ(duif(1)["Aankomsttijd"].toString(), "");

    // Exit code 1: nothing is read and nothing is said.
    maakStandIn(folder.path(), "KRTHuisAfslag", QString(schrijf).arg(1));
    // Taken away first, so that finding no such file afterwards says something about this run and
    // not about the one before.
    QFile::remove("Tmp/WA0112340001_ORG.UDP");
    EXPECT_FALSE(download->LaadBenzingVanServer());
    EXPECT_FALSE(QFile::exists("Tmp/WA0112340001_ORG.UDP"));

    // A release date that is no date: nothing is started.
    QFile::remove("argumenten.txt");
    Table &l = dm->tbLossingen;
    l.findKey({"A01"});
    l.edit();
    l.setValue("LosDag", "31");
    l.setValue("LosMaand", "02");
    l.post();
    msg.expect("Ongeldige lossingsdatum");
    EXPECT_FALSE(Probeer(msg, [&] { download->LaadBenzingVanServer(); }));
    EXPECT_EQ(argumenten(), QStringList{"<niet gestart>"});

    // No release date and no participant: one message, nothing started.
    l.edit();
    // An empty day alone counts as no release date, although the month and year are still filled
    // in.
    l.setValue("LosDag", "");
    l.post();
    Table &deelnemers = dm->tbUDP1;
    deelnemers.first();
    deelnemers.del();
    // The participant was deleted directly in the table. The list has to show its position again
    // before it knows that nobody is selected.
    lijst->ToonDeelnemer();
    msg.expect(
        "Er is geen lossingsdatum ingegeven voor deze vlucht!Selecteer eerst een liefhebber!\n\nGeen datum bekend!");
    EXPECT_FALSE(Probeer(msg, [&] { download->LaadBenzingVanServer(); }));
    // The argument file was removed before the impossible date was tried, so its absence covers
    // both attempts.
    EXPECT_EQ(argumenten(), QStringList{"<niet gestart>"});
}

} // namespace
