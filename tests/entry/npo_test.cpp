// The NPO arrivals import of the arrival reports.
#include "meld_fixture.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "base/ziparchive.h"

#include "rawzip.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Msg = MessageService;

// One line of an NPO arrivals file: member, two unused fields, arrival time,
// day, ring year and number (39 characters).
QString npo(const QString &lid, const QString &tijd, const QString &dag, const QString &jaar, const QString &ring)
{
    // Year and ring number are joined without a space. With an eight-digit member number and a
    // seven-digit ring this gives 8 + 10 + 6 + 1 + 4 + 1 + 2 + 7 = 39 characters. One digit less
    // makes the line too short for the import.
    return lid + " 0001 001 " + tijd + " " + dag + " " + jaar + ring;
}

const QString kKop1 = "Lijst met fouten en wijzigingen";

struct NpoTest : MeldTest
{
    void SetUp() override
    {
        MeldTest::SetUp();
        openMeld();
    }
    // Reads the log from disk at each call, so a test sees what the latest import left behind.
    QStringList log() const { return readLines(FileNames::Foutlst); }
};

// One file takes the import through its outcomes: refuse, add, correct, ignore and skip. Its line
// order matters, because the corrected pigeon of 12340001 must first have been added by an earlier
// line.
TEST_F(NpoTest, TheMergeRulesLineByLine)
{
    ASSERT_TRUE(duifVoor("12340002"));
    Table &d = dm->tbUDP4;
    // The key of a pigeon row is the member number plus a sequence number. Pigeon 1 of 12340002
    // gets a ring and an arrival here, so that the file has a known pigeon to overwrite.
    d.findKey({"12340002", 1});
    d.edit();
    d.setValue("RingJaar", "23");
    d.setValue("RingNummer", "1111111");
    d.setValue("Aankomstdag", "0205");
    d.setValue("Aankomsttijd", "120000");
    d.post();

    const QStringList regels = {
        npo("99990001", "130000", "0205", "23", "9999999"), // club not on the list
        npo("12349999", "130000", "0205", "23", "9999999"), // unknown member
        npo("12340001", "143000", "0205", "23", "1234567"), // new participant and pigeon
        npo("12340001", "143500", "0205", "23", "1234567"), // the same pigeon: corrected
        npo("12340001", "143500", "0205", "23", "1234567"), // equal: no trace
        npo("12340001", "150000", "0205", "24", "7654321"), // a second new pigeon
        npo("12340003", "000000", "0000", "24", "5555555"), // new pigeon without arrival
        npo("12340002", "000000", "0000", "23", "1111111"), // known pigeon gets day 0000
        npo("56780001", "140000", "0205", "23", "2222222"), // refused participant
        "",                                                 // a short line
    };
    writeLines("npo.mld", regels);
    // Answering No to the question about the loft coordinates refuses participant 56780001. The
    // count of 2 stands for rings 1234567 and 7654321. Corrections do not count, nor does 5555555,
    // which has no arrival.
    msg.expect("56780001\n\nGeen geldige hokcoördinaten\n\nDoorgaan?", Msg::No).expect("Aantal duiven toegevoegd: 2");
    ASSERT_TRUE(meld->ImporteerNPO(QString("npo.mld")));
    msg.verify();

    // The log holds the heading, an empty line and then one line per event in file order. Added
    // pigeons and the identical repeat leave nothing. The short line has no member number, so its
    // message starts with the colon.
    EXPECT_EQ(log(), (QStringList{kKop1, "", "99990001: geen registratie voor verwerking van dit verenigingsnummer",
                                  "12349999: Onbekend lidnummer!",
                                  "12340001 ringnr:23-1234567 oude tijd: 0205-143000 nieuwe tijd: 0205-143500",
                                  "12340002 ringnr:23-1111111 oude tijd: 0205-120000 nieuwe tijd: 0000-000000",
                                  "56780001: Geen geldige hokcoördinaten!",
                                  ": geen registratie voor verwerking van dit verenigingsnummer"}));
    // The import adds the participant because of an arrival, not a basketing, so the number
    // basketed stays 0.
    EXPECT_EQ(rij(dm->tbUDP1, {"12340001"})["Mee"].toInt(), 0);
    EXPECT_EQ(rij(dm->tbUDP1, {"12340001"})["Inkorfcentrum"].toString(), "1234");
    const QVariantMap eerste = rij(dm->tbUDP4, {"12340001", 1});
    EXPECT_EQ(eerste["RingNummer"].toString(), "1234567");
    EXPECT_EQ(eerste["Aankomsttijd"].toString(), "143500");
    EXPECT_EQ(eerste["Kloknummer"].toInt(), 1);
    // The second new pigeon takes the next sequence number, 2, and keeps its own ring year.
    EXPECT_EQ(rij(dm->tbUDP4, {"12340001", 2})["RingJaar"].toString(), "24");
    EXPECT_EQ(rij(dm->tbUDP3, {"12340001", 1})["MKAfslagdag"].toString(), "0805");
    // The participant without arrivals is added, his pigeon is not.
    EXPECT_FALSE(rij(dm->tbUDP1, {"12340003"}).isEmpty());
    EXPECT_TRUE(rij(dm->tbUDP4, {"12340003", 1}).isEmpty());
    // A day of 0000 is not skipped for a known pigeon: it replaces the stored arrival of 0205.
    EXPECT_EQ(rij(dm->tbUDP4, {"12340002", 1})["Aankomstdag"].toString(), "0000");
    // After the refusal not even the participant row remains.
    EXPECT_TRUE(rij(dm->tbUDP1, {"56780001"}).isEmpty());
    EXPECT_TRUE(dm->dsUDP4.isEnabled());
}

TEST_F(NpoTest, CancelFormatErrorsAndEmptyFilesEndCleanly)
{
    // No file name stands for a cancelled choice. That is no error: the import returns true and
    // the log has only its heading.
    EXPECT_TRUE(meld->ImporteerNPO(std::nullopt));
    EXPECT_EQ(log(), (QStringList{kKop1, ""}));

    const QStringList formaat = {kKop1, "", "Dit bestand heeft niet het juiste formaat!",
                                 "Met deze optie kunnen alleen bestanden van de NPO-website worden geïmporteerd"};
    writeLines("kort.mld", {npo("12340001", "143000", "0205", "23", "123456")});
    writeBytesAtomic("leeg.mld", QByteArray());
    // A line that is too short and a file without lines get the same answer. The log must equal
    // the full list both times, which shows that each import starts it afresh instead of adding to
    // it.
    for (const char *bestand : {"kort.mld", "leeg.mld"}) {
        SCOPED_TRACE(bestand);
        msg.expect("Dit bestand heeft niet het juiste formaat!");
        EXPECT_TRUE(meld->ImporteerNPO(QString(bestand)));
        EXPECT_EQ(log(), formaat);
    }
    EXPECT_TRUE(rijen(dm->tbUDP1).isEmpty());
}

TEST_F(NpoTest, ArchivesGiveOnlyTheFileOfTheirOwnName)
{
    // The entry is matched to the archive's name without regard to case: npo_a01.MLD belongs to
    // NPO_A01.ZIP.
    writeRawZip("NPO_A01.ZIP",
                {{"npo_a01.MLD", (npo("12340001", "143000", "0205", "23", "1234567") + "\r\n").toLatin1()}});
    msg.expect("Aantal duiven toegevoegd: 1");
    EXPECT_TRUE(meld->ImporteerNPO(QString("NPO_A01.ZIP")));
    EXPECT_EQ(rij(dm->tbUDP4, {"12340001", 1})["RingNummer"].toString(), "1234567");
    // The copy and the unpacked file are gone, after a success and after a failure alike.
    const auto tmpLeeg = [] { return QDir("Tmp").entryList(QDir::Files | QDir::Hidden).isEmpty(); };
    // Hidden files count as leftovers too. A missing Tmp folder also lists as empty.
    EXPECT_TRUE(tmpLeeg());

    // A name that climbs out of the folder is never taken.
    const QList<QVariantMap> voor = rijen(dm->tbUDP4);
    // The entry's last part, x.mld, would fit the archive's name, so it is the path before it that
    // must rule it out.
    writeRawZip("x.zip", {{"../x.mld", (npo("12340002", "143000", "0205", "23", "1234567") + "\r\n").toLatin1()}});
    msg.expect("Geen geldig bestand gevonden in zip-bestand!");
    EXPECT_FALSE(Probeer(msg, [&] { meld->ImporteerNPO(QString("x.zip")); })); // as the button shows it
    EXPECT_FALSE(QFile::exists("x.mld"));
    EXPECT_EQ(rijen(dm->tbUDP4), voor);
    EXPECT_TRUE(tmpLeeg());

    writeBytesAtomic("kapot.zip", "geen archief");
    msg.expect("Fout bij uitpakken bestand");
    // Archive failures surface through Probeer, which then returns false, while a wrong format
    // inside a good archive lets ImporteerNPO return true.
    EXPECT_FALSE(Probeer(msg, [&] { meld->ImporteerNPO(QString("kapot.zip")); }));
    EXPECT_TRUE(tmpLeeg());
    // Only the working copy in Tmp is cleared away. The user's own file stays, even when it cannot
    // be unpacked.
    EXPECT_TRUE(QFile::exists("kapot.zip"));

    // An unpacked file that is no arrivals file is gone too.
    writeRawZip("fout.zip", {{"fout.mld", "te kort\r\n"}});
    msg.expect("Dit bestand heeft niet het juiste formaat!");
    EXPECT_TRUE(meld->ImporteerNPO(QString("fout.zip")));
    EXPECT_TRUE(tmpLeeg());
}

// The first line falls within 02-05 to 08-05 and the second, 15-05, does not, so the question
// gives a count of 1.
TEST_F(NpoTest, AFileWhoseDaysDoNotFitTheReleaseIsAskedFor)
{
    writeLines("npo.mld",
               {npo("12340001", "143000", "0205", "23", "1234567"), npo("12340001", "143000", "1505", "23", "7654321")});
    msg.expect("Aankomstdag buiten 02-05 t/m 08-05: 1", Msg::No);
    EXPECT_TRUE(meld->ImporteerNPO(QString("npo.mld")));
    // After No, even the line with a fitting day is not stored, so the question must come before
    // the first change to the tables.
    EXPECT_TRUE(rijen(dm->tbUDP1).isEmpty());
    EXPECT_EQ(log().last(), "Inlezen afgebroken: de aankomstdagen passen niet bij vlucht A01");

    // After Yes both lines are taken, including the one outside the period.
    msg.expect("Aankomstdag buiten", Msg::Yes).expect("Aantal duiven toegevoegd: 2");
    EXPECT_TRUE(meld->ImporteerNPO(QString("npo.mld")));
}

TEST_F(NpoTest, NoFreeSequenceNumberIsLogged)
{
    // Fills sequence numbers 1 to 99, the whole range a participant has. The pigeon from the file
    // then finds no free number and is logged instead of added.
    for (int g = 1; g <= 99; ++g)
        ASSERT_TRUE(duifVoor("12340001"));
    writeLines("npo.mld", {npo("12340001", "143000", "0205", "23", "1234567")});
    msg.expect("Aantal duiven toegevoegd: 0");
    EXPECT_TRUE(meld->ImporteerNPO(QString("npo.mld")));
    EXPECT_EQ(log().last(),
              "12340001 ringnr:23-1234567: getekende 1 t/m 99 zijn alle in gebruik; duif niet toegevoegd");
}

TEST_F(NpoTest, WithoutAnOpenFlightNothingIsRead)
{
    // X99 is no known flight, so Activeer leaves none open. The import must then stop before it
    // touches the tables, although the file itself is good.
    meld->SetVluchtcode("X99");
    meld->Activeer();
    writeLines("npo.mld", {npo("12340001", "143000", "0205", "23", "1234567")});
    msg.expect("Er is geen vlucht geopend");
    EXPECT_FALSE(Probeer(msg, [&] { meld->ImporteerNPO(QString("npo.mld")); }));
    EXPECT_TRUE(rijen(dm->tbUDP1).isEmpty());
}

} // namespace
