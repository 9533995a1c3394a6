/*
 * Checks the sunrise and sunset calculation and the rows of neutralisation times built on it.
 * RekenZonTijden takes its input from a HerleiState and writes the rows back into the same object,
 * so a test sets OptMethode and the date first, makes the call and then reads the Txt fields and
 * Foutcode. Depending on the rule set, the rows are computed for the date, read from a yearly
 * table file in the working directory, or left as the test filled them. The length of each night
 * is then taken from two neighbouring rows.
 */
#include "calculator/zontijden.h"

#include "calculator/meldingen/meldingenvia.h"

#include "calculator/getallen.h"
#include "calculator/herleistate.h"
#include "herleitest.h"
#include "recordingmessages.h"
#include "tempfolder.h"

#include <QDir>

#include <QFileInfo>
#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The result of dagnummer is dereferenced unchecked, so pass only dates that exist.
qint64 dag(int d, int m, int j)
{
    return *dagnummer(d, m, j);
}

TEST(ZonOpOnder, WorkedCase)
{
    EXPECT_EQ(ZonOpOnder(52.0, 5.0, dag(5, 8, 2017), 0), "06:07:18");
    EXPECT_EQ(ZonOpOnder(52.0, 5.0, dag(5, 8, 2017), 1), "21:23:49");
    // The offset is two hours in winter too.
    EXPECT_EQ(ZonOpOnder(52.0, 5.0, dag(15, 1, 2017), 1).substr(0, 2), "17");
    // At 80 degrees north the sun does not set in June, so there is no time to return and the call
    // throws.
    EXPECT_THROW(ZonOpOnder(80.0, 5.0, dag(21, 6, 2017), 0), RekenFout);
}

TEST(ZonOpOnder, RoundedToTheMinute)
{
    // Exactly half a minute rounds up and one second less rounds down; 21:59:45 shows the carry
    // into the hour.
    EXPECT_EQ(ZonTijdOpMinuut("05:45:30"), "05:46:00");
    EXPECT_EQ(ZonTijdOpMinuut("05:45:29"), "05:45:00");
    EXPECT_EQ(ZonTijdOpMinuut("21:59:45"), "22:00:00");
}

TEST(RekenZonTijden, AlmanacRows)
{
    TestMeldingen messages;
    HerleiState s;
    s.OptMethode = Methode::ImssNf14;
    s.TxtEin[Ein::Losdatum] = "05-08-2017";
    RekenZonTijden(s, messages);
    EXPECT_EQ(s.Foutcode, 0);
    for (int i = 0; i < kAantalDagen; ++i)
        EXPECT_EQ(s.TxtDatumNeut[i], QStringLiteral("%1-08-2017").arg(5 + i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(s.TxtZonOp[0], "06:07:00");
    // The computed 21:23:49 rounds up to 21:24. The window opens 30 minutes after that, at 21:54,
    // and closes 30 minutes before the rounded sunrise: 06:07 less 30 minutes is 05:37.
    EXPECT_EQ(s.TxtZonOnder[0], "21:24:00");
    EXPECT_EQ(s.TxtEindeNeut[0], "05:37:00");
    EXPECT_EQ(s.TxtStartNeut[0], "21:54:00");
    // Night 0 from 21:54 to the end of the window of 06-08 (sunrise 06:08:52).
    EXPECT_EQ(s.TxtEindeNeut[1], "05:39:00");
    // From 21:54 to midnight is 126 minutes, and on to 05:39 another 339: 465 minutes, or 27900
    // seconds.
    EXPECT_EQ(s.TxtNeutVerschil[0], "27900");
    EXPECT_TRUE(s.TxtNeutVerschil[7].tekst().empty());

    // The ZLU rule set uses another place and its own minutes.
    HerleiState zlu;
    zlu.OptMethode = Methode::Zlu;
    zlu.TxtEin[Ein::Losdatum] = "05-08-2017";
    zlu.TxtEin[Ein::MinutenNaZonOnder] = "60";
    RekenZonTijden(zlu, messages);
    EXPECT_EQ(zlu.TxtZonOp[0], "06:14:00");
    EXPECT_EQ(zlu.TxtZonOnder[0], "21:22:00");
    EXPECT_EQ(zlu.TxtStartNeut[0], "22:22:00");

    HerleiState fout;
    fout.TxtEin[Ein::Losdatum] = "32-08-2017";
    // Bad input is reported twice: by the exception and by code 26, which stays in the state for
    // the caller to read.
    EXPECT_THROW(RekenZonTijden(fout, messages), RekenFout);
    EXPECT_EQ(fout.Foutcode, 26);
}

TEST(RekenZonTijden, NeutralisedSecondsOnTheRowsAsTheyStand)
{
    TestMeldingen messages;
    HerleiState s;
    s.OptMethode = Methode::Nfo18; // computes no rows of its own
    // Night i runs from the start in row i to the end in row i + 1, so 22:10 to 05:50 is 7 hours
    // 40 minutes, or 27600 seconds.
    for (int i = 0; i < kAantalDagen; ++i) {
        s.TxtDatumNeut[i] = datumTekst(dag(5, 8, 2017) + i);
        s.TxtStartNeut[i] = "22:10:00";
        s.TxtEindeNeut[i] = "05:50:00";
    }
    s.TxtStartNeut[1] = "23:59:59"; // night 1 lasts one second
    s.TxtEindeNeut[2] = "00:00:00";
    s.TxtDatumNeut[3] = s.TxtDatumNeut[2]; // night 2 ends before it starts
    s.TxtNeutVerschil[7] = "ongemoeid";
    RekenZonTijden(s, messages);
    EXPECT_EQ(s.TxtNeutVerschil[0], "27600");
    // A night of one second gives an empty text, but one of negative length gives "0000", so the
    // two cases need separate handling.
    EXPECT_EQ(s.TxtNeutVerschil[1], QString());
    EXPECT_EQ(s.TxtNeutVerschil[2], "0000");
    // Row 7 has no following row to end its night, so its old text must survive.
    EXPECT_EQ(s.TxtNeutVerschil[7], "ongemoeid");
    EXPECT_EQ(s.Foutcode, 0);

    s.TxtStartNeut[4] = "25:00:00";
    EXPECT_THROW(RekenZonTijden(s, messages), RekenFout);
    EXPECT_EQ(s.Foutcode, 26);
}

// A yearly table with one line a day from the given date on.
QByteArray jaartabel(int d, int m, int aantal)
{
    QByteArray out;
    for (int i = 0; i < aantal; ++i) {
        std::string datum = datumTekst(dag(d, m, 2017) + i);
        // The table writes dates without dashes: 05-08-2017 becomes 05082017.
        datum.erase(std::remove(datum.begin(), datum.end(), '-'), datum.end());
        out += QByteArray::fromStdString(datum);
        // Sunrise and sunset are counted as plain integers, not as times, so aantal may be 40 at
        // most: i = 40 would give 0660. For i = 2 the times are 0622 and 2138.
        out += QStringLiteral("%1%2").arg(620 + i, 4, 10, QLatin1Char('0')).arg(2140 - i, 4).toLatin1();
        out += "\r\n";
    }
    return out;
}

struct JaartabelTest : ::testing::Test
{
    TempProgramFolder folder;
    TestMeldingen messages;
    HerleiState s;

    void SetUp() override
    {
        // This rule set reads the table of the year in Lossing, which holds date and time, where
        // the tests above fill Losdatum.
        s.OptMethode = Methode::IntZlu2017;
        s.TxtEin[Ein::MinutenNaZonOnder] = "30";
        s.TxtEin[Ein::MinutenVoorZonOp] = "30";
        s.TxtEin[Ein::Lossing] = "05-08-2017 07:00:00";
    }
};

TEST_F(JaartabelTest, RowsFromTheReleaseDayFoundIgnoringCase)
{
    // The table runs from 3 to 13 August, so the release day is its third line, i = 2, and row 7
    // still falls inside it.
    schrijfBestand("zluneut2017", jaartabel(3, 8, 11));
    RekenZonTijden(s, messages);
    EXPECT_EQ(s.Foutcode, 0);
    EXPECT_EQ(s.TxtDatumNeut[0], "05-08-2017");
    EXPECT_EQ(s.TxtZonOp[0], "06:22:00");
    EXPECT_EQ(s.TxtZonOnder[0], "21:38:00");
    EXPECT_EQ(s.TxtStartNeut[0], "22:08:00");
    EXPECT_EQ(s.TxtEindeNeut[1], "05:53:00");
    EXPECT_EQ(s.TxtDatumNeut[7], "12-08-2017");
    EXPECT_EQ(s.TxtNeutVerschil[0], QString::number((24 * 60 - (22 * 60 + 8) + 5 * 60 + 53) * 60));
}

TEST_F(JaartabelTest, WindowsAtSunsetAndSunriseWithZeroMinutes)
{
    s.TxtEin[Ein::MinutenNaZonOnder] = "00";
    s.TxtEin[Ein::MinutenVoorZonOp] = "00";
    schrijfBestand("ZLUNeut2017", jaartabel(3, 8, 11));
    RekenZonTijden(s, messages);
    EXPECT_EQ(s.TxtStartNeut[0], s.TxtZonOnder[0]);
    EXPECT_EQ(s.TxtEindeNeut[0], s.TxtZonOp[0]);
}

TEST_F(JaartabelTest, WithoutTheReleaseDayTheFirstLineStandsIn)
{
    schrijfBestand("ZLUNeut2017", jaartabel(1, 9, 10));
    RekenZonTijden(s, messages);
    // Row 0 keeps the release date but takes the times of 1 September; the rows after it carry the
    // table's own dates.
    EXPECT_EQ(s.TxtDatumNeut[0], "05-08-2017");
    EXPECT_EQ(s.TxtZonOp[0], "06:20:00");
    EXPECT_EQ(s.TxtDatumNeut[1], "02-09-2017");
    EXPECT_EQ(s.TxtDatumNeut[7], "08-09-2017");
}

TEST_F(JaartabelTest, RowsPastTheEndKeepWhatTheyHold)
{
    // The lines end at 9 August, which is row 4. The extra blank line must be passed over, not
    // treated as a broken one.
    schrijfBestand("ZLUNeut2017", jaartabel(1, 8, 9) + "\r\n");
    for (int i = 0; i < kAantalDagen; ++i) {
        s.TxtDatumNeut[i] = datumTekst(dag(5, 8, 2017) + i);
        s.TxtZonOp[i] = "06:00:00";
        s.TxtStartNeut[i] = "22:00:00";
        s.TxtEindeNeut[i] = "05:30:00";
    }
    RekenZonTijden(s, messages);
    EXPECT_EQ(s.TxtZonOp[4], "06:28:00"); // 09-08, the last line
    EXPECT_EQ(s.TxtZonOp[6], "06:00:00");
}

TEST_F(JaartabelTest, MissingOrEmptyTableEndsTheCalculator)
{
    messages.expect("geen geldige ZLU Neutralisatie tabel aanwezig. Download de laatste update van korvel op ");
    EXPECT_THROW(RekenZonTijden(s, messages), HerleiEinde);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Geen Neutralisatietabel aanwezig");
    EXPECT_EQ(messages.shown()[0].kind, MessageService::Kind::Information);
    // The failed call leaves a file of this name behind.
    EXPECT_TRUE(QFileInfo::exists("ZLUNeut2017"));

    // This line stops after the sunrise hour, so the table holds no complete day and counts as
    // empty.
    schrijfBestand("ZLUNeut2017", "0508201706");
    messages.expect("geen geldige ZLU Neutralisatie tabel aanwezig");
    EXPECT_THROW(RekenZonTijden(s, messages), HerleiEinde);
}

TEST_F(JaartabelTest, WebAddressFromTheInstallationData)
{
    QDir().mkpath("Data");
    schrijfBestand("Data/Installatie.cfg", "Verenigingsnummer=1234\r\nWebadres=https://example.org/korvel\r\n");
    EXPECT_EQ(geenTabelTekst(), QStringLiteral("geen geldige ZLU Neutralisatie tabel aanwezig. Download de laatste "
                                               "update van korvel op https://example.org/korvel"));
}

TEST_F(JaartabelTest, AYearThatIsNoNumberNamesNoFile)
{
    // The four characters in the place of the year would lead to another folder if they were put
    // into the file name.
    s.TxtEin[Ein::Lossing] = "05-08-../x 07:00:00";
    EXPECT_THROW(RekenZonTijden(s, messages), RekenFout);
    EXPECT_EQ(s.Foutcode, 26);
    EXPECT_TRUE(QDir().entryList(QDir::Files).isEmpty());
}

TEST_F(JaartabelTest, ABrokenLineFailsWithCode26)
{
    // The release day itself reads correctly; the broken line belongs to the next row, and still
    // the whole call fails.
    schrijfBestand("ZLUNeut2017", jaartabel(3, 8, 3) + "06082017xx\r\n" + jaartabel(7, 8, 8));
    EXPECT_THROW(RekenZonTijden(s, messages), RekenFout);
    EXPECT_EQ(s.Foutcode, 26);
}

} // namespace
