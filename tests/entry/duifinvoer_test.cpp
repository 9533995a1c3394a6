// Typing clocks, pigeons, rings and arrival times in the basketing list.
#include "duif_fixture.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// VulTijdAan and VulRingAan lay the typed digits over the end of the last full value and keep its
// leading digits: "0030" after "101530" keeps "10" and gives "100030". A last value that is not
// full, so under six digits for a time or seven for a ring, completes nothing and the typed digits
// come back unchanged.
TEST(DuifAanvullingTest, ShortTimesAndRingsReplaceTheEndOfTheLastFullOne)
{
    const struct
    {
        // The rows run from one digit to a full six. An empty field stays empty and does not take
        // over the last time, and the last two rows have a last time that is too short or missing.
        const char *getypt, *laatste, *verwacht;
    } tijden[] = {
        {"4", "101530", "101534"}, {"47", "101530", "101547"},    {"0030", "101530", "100030"},
        {"2", "101530", "101532"}, {"12345", "101530", "112345"}, {"123456", "101530", "123456"},
        {"", "101530", ""},        {"47", "10153", "47"},         {"47", "", "47"},
    };
    for (const auto &t : tijden) {
        // All rows share one expectation, so the trace names the row that fails.
        SCOPED_TRACE(std::string(t.getypt) + " after " + t.laatste);
        EXPECT_EQ(DuifInvoer::VulTijdAan(t.getypt, t.laatste), t.verwacht);
    }
    const struct
    {
        // For rings the full length is seven: "890" after "1234567" keeps "1234" and gives
        // "1234890", while a full ring replaces the last one altogether.
        const char *getypt, *laatste, *verwacht;
    } ringen[] = {
        {"8", "1234567", "1234568"},       {"890", "1234567", "1234890"}, {"123456", "1234567", "1123456"},
        {"7654321", "1234567", "7654321"}, {"89", "12345", "89"},         {"89", "", "89"},
    };
    for (const auto &r : ringen) {
        SCOPED_TRACE(std::string(r.getypt) + " after " + r.laatste);
        EXPECT_EQ(DuifInvoer::VulRingAan(r.getypt, r.laatste), r.verwacht);
    }
}

// ---- Arrival times -------------------------------------------------------------------

TEST_F(DuifTest, ATypedTimeTakesTheSelectedClockItsDayAndTheShorthand)
{
    // The clock is selected before the time is processed, because VerwerkAankomsttijd takes both
    // the clock number and the day from it; clock 1 gives "0405".
    opKlok(1);
    opDuif(1);
    typ("Aankomsttijd", "101530");
    EXPECT_EQ(invoer->VerwerkAankomsttijd(), DuifInvoer::Veld::Geen);
    EXPECT_EQ(waarde("Aankomsttijd"), "101530");
    EXPECT_EQ(waarde("Kloknummer"), "1");
    EXPECT_EQ(waarde("Aankomstdag"), "0405");

    // The clock chosen in the clock grid gives number and day; a pigeon's
    // own clock and day stay.
    opKlok(2);
    // The rows depend on their order: "47" completes pigeon 1's "101530" to "101547", and "0030"
    // then completes that result to "100030".
    for (const auto &[get, getypt, verwacht] : {std::tuple{2, "47", "101547"}, {3, "0030", "100030"}}) {
        SCOPED_TRACE(getypt);
        opDuif(get);
        typ("Aankomsttijd", getypt);
        invoer->VerwerkAankomsttijd();
        EXPECT_EQ(waarde("Aankomsttijd"), verwacht);
        EXPECT_EQ(waarde("Kloknummer"), "2");
        EXPECT_EQ(waarde("Aankomstdag"), "0505");
    }
    // Clock 2 is still selected, but pigeon 1 already has a clock and day. The shorthand works
    // from the time processed last, pigeon 3's "100030", and not from the pigeon's own "101530",
    // so "4" gives "100034".
    opDuif(1);
    typ("Aankomsttijd", "4");
    invoer->VerwerkAankomsttijd();
    EXPECT_EQ(waarde("Aankomsttijd"), "100034");
    EXPECT_EQ(waarde("Kloknummer"), "1");
    EXPECT_EQ(waarde("Aankomstdag"), "0405");
    EXPECT_EQ(invoer->LaatsteAankomsttijd, "100034");
}

TEST_F(DuifTest, ATimeWithoutAClockIsRemovedAndADayWithoutATimeAsks)
{
    // This participant gets a pigeon but no clock, so there is nothing to take a clock number and
    // day from.
    voegToe("12340003", "5");
    duif(1);
    lijst->ToonDeelnemer();
    typ("Aankomsttijd", "101530");
    // A message is announced before the call that shows it. Where it asks a question, the second
    // argument is the answer the code gets.
    msg.expect("Geen klok ingebracht!");
    EXPECT_EQ(invoer->VerwerkAankomsttijd(), DuifInvoer::Veld::KlokToevoegen);
    EXPECT_EQ(waarde("Aankomsttijd"), "");
    EXPECT_EQ(waarde("Aankomstdag"), "");

    typ("Aankomstdag", "0405");
    // No keeps the day and sends the user to the time field to type the missing time. Yes empties
    // the day, after which nothing is left to correct and the result is Geen.
    msg.expect("Constateringsdag verwijderen?", MessageService::No);
    EXPECT_EQ(invoer->VerwerkAankomsttijd(), DuifInvoer::Veld::Aankomsttijd);
    EXPECT_EQ(msg.shown().last().title, "Ongeldige tijd");
    EXPECT_EQ(waarde("Aankomstdag"), "0405");
    msg.expect("Er is geen constateringstijd ingegeven terwijl er wel een constateringsdag is ingegeven!",
               MessageService::Yes);
    EXPECT_EQ(invoer->VerwerkAankomsttijd(), DuifInvoer::Veld::Geen);
    EXPECT_EQ(waarde("Aankomstdag"), "");
}

// AankomsttijdBinnen and AankomsttijdVerlaten enclose the typing: a time that changed between the
// two gets "KRH" in KlokHandmatig. A pigeon with a chip ring also gets GewijzigdSindsLezenEC.
TEST_F(DuifTest, AChangedTimeIsMarkedAsTypedByHand)
{
    opKlok(1);
    opDuif(1);
    typ("Chipring", "A1B2C3D4");
    // The chip ring is posted beforehand, so that the time is the one change between entering and
    // leaving the field.
    dm->tbUDP4.post();
    invoer->AankomsttijdBinnen();
    typ("Aankomsttijd", "101530");
    invoer->AankomsttijdVerlaten();
    dm->tbUDP4.post();
    EXPECT_EQ(waarde("KlokHandmatig"), "KRH");
    EXPECT_EQ(waarde("GewijzigdSindsLezenEC"), "1");

    // Leaving without a change marks nothing; a pigeon without chip ring
    // is marked by hand only.
    opDuif(2);
    invoer->AankomsttijdBinnen();
    invoer->AankomsttijdVerlaten();
    EXPECT_EQ(waarde("KlokHandmatig"), "");
    invoer->AankomsttijdBinnen();
    typ("Aankomsttijd", "101531");
    invoer->AankomsttijdVerlaten();
    dm->tbUDP4.post();
    EXPECT_EQ(waarde("KlokHandmatig"), "KRH");
    EXPECT_EQ(waarde("GewijzigdSindsLezenEC"), "");
}

// ---- Rings ---------------------------------------------------------------------------

// Leaves the ring-number field of a pigeon after typing its ring.
DuifInvoer::Veld ring(DuifTest &t, int get, const QString &jaar, const QString &nummer)
{
    // The pigeon is made current first, since typ fills the fields of the current one.
    // RingNummerVerlaten then completes the number, looks for a duplicate and returns the field to
    // go to next.
    t.opDuif(get);
    t.invoer->RingNummerBinnen();
    t.typ("RingJaar", jaar);
    t.typ("RingNummer", nummer);
    return t.invoer->RingNummerVerlaten();
}

TEST_F(DuifTest, RingsAreCompletedAndAreNotUsedTwice)
{
    EXPECT_EQ(ring(*this, 1, "23", "1234567"), DuifInvoer::Veld::DuifToevoegen);
    EXPECT_EQ(ring(*this, 2, "23", "8"), DuifInvoer::Veld::DuifToevoegen);
    EXPECT_EQ(waarde("RingNummer"), "1234568");
    // Each entry is the year, the completed number and the pigeon's number run together: "23",
    // "1234567" and pigeon 1 give "2312345671".
    EXPECT_EQ(lijst->Ringen(), (QStringList{"2312345671", "2312345682"}));

    // Pigeon 1's ring on pigeon 3 is refused and emptied; on pigeon 1
    // itself it is no duplicate.
    msg.expect("Ringnummer al ingegeven bij getekende 1");
    // The shorthand is completed before the duplicate check: "567" after "1234568" becomes
    // "1234567", which pigeon 1 has.
    EXPECT_EQ(ring(*this, 3, "23", "567"), DuifInvoer::Veld::RingNummer);
    EXPECT_EQ(msg.shown().last().title, "Dubbel ringnummer");
    EXPECT_EQ(waarde("RingNummer"), "");
    EXPECT_EQ(ring(*this, 1, "23", "1234567"), DuifInvoer::Veld::DuifToevoegen);

    // Pigeon 2 takes another ring: its former one is free for pigeon 3.
    EXPECT_EQ(ring(*this, 2, "23", "7654321"), DuifInvoer::Veld::DuifToevoegen);
    EXPECT_EQ(ring(*this, 3, "23", "1234568"), DuifInvoer::Veld::DuifToevoegen);

    // After an emptied ring a short one stays as typed, and a ring of five
    // left in the field completes nothing after it.
    ring(*this, 3, "23", "");
    ring(*this, 3, "23", "12345");
    EXPECT_EQ(waarde("RingNummer"), "12345");
    // Leaving the field does not refuse a ring for its length; "89" stands and the user goes on to
    // the next pigeon.
    EXPECT_EQ(ring(*this, 2, "23", "89"), DuifInvoer::Veld::DuifToevoegen);
    EXPECT_EQ(waarde("RingNummer"), "89");

    // Rubber rings come next when they are typed.
    lijst->Opties().GummiesInbrengen = true;
    EXPECT_EQ(ring(*this, 2, "23", "2223334"), DuifInvoer::Veld::Gummi1);
}

// Removing a pigeon has to take its ring out of lijst->Ringen() along with the row. If it stayed
// there, the same ring on pigeon 1 at the end would be refused as a duplicate.
TEST_F(DuifTest, ADeletedPigeonFreesItsRing)
{
    ring(*this, 3, "23", "1234567");
    msg.expect("\"12340001 3e get verwijderen?\"", MessageService::No);
    invoer->VerwijderDuif();
    EXPECT_EQ(msg.shown().last().title, "Duif verwijderen");
    EXPECT_EQ(rijen(dm->tbUDP4).size(), 3);

    opDuif(3);
    msg.expect("\"12340001 3e get verwijderen?\"", MessageService::Yes);
    invoer->VerwijderDuif();
    EXPECT_EQ(rijen(dm->tbUDP4).size(), 2);
    EXPECT_TRUE(lijst->Ringen().isEmpty());
    EXPECT_EQ(ring(*this, 1, "23", "1234567"), DuifInvoer::Veld::DuifToevoegen);

    opKlok(2);
    msg.expect("12340001 klok 2 verwijderen?", MessageService::Yes);
    invoer->VerwijderKlok();
    EXPECT_EQ(lijst->Kloknummers(), QList<int>{1});
}

TEST_F(DuifTest, AOneDigitRingYearIsTheLatestYearEndingInIt)
{
    // The digit comes from today's date so that the test holds in any year. The current year
    // itself counts as the latest: in 2031 the digit "1" gives "31", not "21".
    const QString jaar = QString::number(QDate::currentDate().year());
    opDuif(1);
    typ("RingJaar", jaar.right(1));
    invoer->RingJaarVerlaten();
    EXPECT_EQ(waarde("RingJaar"), jaar.right(2));
    EXPECT_EQ(lijst->LaatsteRingJaar(), jaar.right(2));
}

// ---- The loft list -------------------------------------------------------------------

struct HoklijstTest : DuifTest
{
    void SetUp() override
    {
        DuifTest::SetUp();
        // Member 0001 has two rings ending in 567 and one in 999, which gives a look-up with a
        // choice and one without. Member 0003's 4444999 must stay out of it. The "m" in lower case
        // has to come out as "M".
        hokring("0001", "23", "1111567", "m");
        hokring("0001", "24", "2222567", "");
        hokring("0001", "23", "3333999", "V");
        hokring("0003", "23", "4444999", "M");
    }

    // The club number is fixed at 1234, so lidnr alone decides whose ring it is: 1234 and 0001
    // make participant 12340001.
    void hokring(const QString &lidnr, const QString &jaar, const QString &nummer, const QString &geslacht)
    {
        Table &t = dm->tbHoklijsten;
        t.insert();
        t.setValue("Vernr", "1234");
        t.setValue("Lidnr", lidnr);
        t.setValue("RingJaar", jaar);
        t.setValue("RingNummer", nummer);
        t.setValue("Geslacht", geslacht);
        t.post();
    }
};

TEST_F(HoklijstTest, ThreeDigitsFindTheParticipantsRings)
{
    opDuif(1);
    // Two rings end in 999, but one is member 0003's. The single match left is taken without a
    // picker, which is not even set yet.
    EXPECT_EQ(invoer->ZoekRingInHoklijst("999"), DuifInvoer::Veld::DuifToevoegen);
    EXPECT_EQ(waarde("RingJaar"), "23");
    EXPECT_EQ(waarde("RingNummer"), "3333999");
    EXPECT_EQ(waarde("Geslacht"), "V");

    QStringList aangeboden;
    // The picker gets the choices as texts and returns an index into them, or nullopt when it is
    // left without a choice.
    invoer->SetRingKiezer([&](const QStringList &keuzes) {
        aangeboden = keuzes;
        return std::optional<int>(1);
    });
    opDuif(2);
    // The sex typed here has to give way even to an empty one: ring 2222567 has no sex in the loft
    // list.
    typ("Geslacht", "M");
    EXPECT_EQ(invoer->ZoekRingInHoklijst("567"), DuifInvoer::Veld::DuifToevoegen);
    EXPECT_EQ(aangeboden, (QStringList{"23-1111567M", "24-2222567"}));
    EXPECT_EQ(waarde("RingJaar"), "24");
    EXPECT_EQ(waarde("RingNummer"), "2222567");
    EXPECT_EQ(waarde("Geslacht"), "");

    // No match, or the picker left without OK.
    for (const char *drie : {"000", "567"}) {
        SCOPED_TRACE(drie);
        // For "000" no ring matches; for "567" two do and this picker declines. Both end in the
        // same message and leave the ring found before in place.
        invoer->SetRingKiezer([](const QStringList &) { return std::nullopt; });
        msg.expect("Geen ringnummer gevonden");
        EXPECT_EQ(invoer->ZoekRingInHoklijst(drie), DuifInvoer::Veld::Geen);
        EXPECT_EQ(msg.shown().last().title, "Hoklijst");
        EXPECT_EQ(waarde("RingNummer"), "2222567");
    }

    // A ring without a year or with a short one: the pigeon takes the
    // loft list's own values, not the picker's columns.
    hokring("0001", "", "5555888", "v");
    hokring("0001", "4", "6666888", "X");
    aangeboden.clear();
    invoer->SetRingKiezer([&](const QStringList &keuzes) {
        aangeboden = keuzes;
        return std::optional<int>(keuzes.indexOf("-5555888  V"));
    });
    EXPECT_EQ(invoer->ZoekRingInHoklijst("888"), DuifInvoer::Veld::DuifToevoegen);
    // The year, dash and number are padded to ten characters before the sex. "-5555888" is eight
    // long and gets two spaces before its "V"; "4-6666888" gets one, and its "X", being neither M
    // nor V, is left out.
    EXPECT_EQ(aangeboden, (QStringList{"-5555888  V", "4-6666888 "}));
    EXPECT_EQ(waarde("RingJaar"), "");
    EXPECT_EQ(waarde("RingNummer"), "5555888");
    EXPECT_EQ(waarde("Geslacht"), "V");
    invoer->SetRingKiezer([](const QStringList &) { return std::optional<int>(1); });
    EXPECT_EQ(invoer->ZoekRingInHoklijst("888"), DuifInvoer::Veld::DuifToevoegen);
    EXPECT_EQ(waarde("RingJaar"), "4");
    EXPECT_EQ(waarde("RingNummer"), "6666888");
    EXPECT_EQ(waarde("Geslacht"), "");
}

TEST_F(HoklijstTest, TheLoftListCheckGivesTheSexOrAsksToCorrect)
{
    lijst->Opties().HoklijstControleBijInvoer = true;
    // Another participant's look-up left its filter on: the check still
    // finds this participant's ring.
    voegToe("12340003", "5");
    duif(1);
    lijst->ToonDeelnemer();
    EXPECT_EQ(invoer->ZoekRingInHoklijst("999"), DuifInvoer::Veld::DuifToevoegen);
    lijst->GaNaarDeelnemer("12340001");

    // The check also fills in the sex, here from the "m" in the loft list.
    EXPECT_EQ(ring(*this, 1, "23", "1111567"), DuifInvoer::Veld::DuifToevoegen);
    EXPECT_EQ(waarde("Geslacht"), "M");

    msg.expect("Ringnummer komt niet voor op de hoklijst!", MessageService::Yes);
    // Yes returns to the ring field so that the number can be corrected; No, below, keeps the
    // unlisted ring and goes on.
    EXPECT_EQ(ring(*this, 2, "23", "7777777"), DuifInvoer::Veld::RingNummer);
    EXPECT_EQ(msg.shown().last().title, "Hoklijst controle");
    msg.expect("Corrigeren?", MessageService::No);
    EXPECT_EQ(ring(*this, 3, "23", "7777778"), DuifInvoer::Veld::DuifToevoegen);
    EXPECT_EQ(waarde("RingNummer"), "7777778");
}

} // namespace
