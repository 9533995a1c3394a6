#include "loftlists/hoklimport.h"

#include "base/textfile.h"
#include "udp/sudpontcijfering.h"

#include "hoklijstfixture.h"

#include <gtest/gtest.h>

namespace {

// A pigeon record of version 401..407 built by its columns: member 8-15, sex
// 16, country 17-20, ring year 21-22, ring field 23-32, vaccination date
// 149-154; 165 characters in all.
QString duif(const QString &versie, const QString &lid, const QString &geslacht, const QString &land,
             const QString &ringveld, const QString &datum = {})
{
    QString r(165, ' ');
    const auto zet = [&r](int kolom, const QString &w) { r.replace(kolom - 1, w.size(), w); };
    zet(1, versie);
    zet(4, "1234");
    zet(8, lid);
    zet(16, geslacht);
    zet(17, land);
    zet(21, "24");
    zet(23, ringveld);
    zet(149, datum);
    return r;
}

// A pigeon line of the old format: exactly 128 characters, member 6-13, sex
// 14, country 15-18, year 19-20, ring field 21-30.
QString oudeDuif(const QString &begin, const QString &lid, const QString &ringveld)
{
    QString r(128, ' ');
    const auto zet = [&r](int kolom, const QString &w) { r.replace(kolom - 1, w.size(), w); };
    zet(1, begin);
    zet(6, lid);
    zet(14, "M");
    zet(15, "NL");
    zet(19, "23");
    zet(21, ringveld);
    return r;
}

} // namespace

TEST(Ringveld, PrefixAndNumberByTheCountrysRules)
{
    const struct
    {
        const char *land, *veld, *nummer, *voorloop;
    } gevallen[] = {
        {"DV", "0123004567", "1234567", ""}, // German: DuitsRingnummer
        {"NL", "ABC1234567", "1234567", "ABC"}, {"NL", "0001234567", "1234567", ""},
        {"B", "   1234567", "1234567", ""},     {"NL", "1234567   ", "1234567", ""},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.veld);
        const Ringveld r = SplitsRingveld(g.land, g.veld);
        EXPECT_EQ(r.nummer, g.nummer);
        EXPECT_EQ(r.voorloop.trimmed(), g.voorloop);
    }
}

TEST_F(HoklijstTest, PigeonRecordsOfKnownMembersBecomeRingsOnce)
{
    const QStringList regels = {
        "0071234A12",
        duif("407", "12340001", "v", "nl", "0001234567", "150321"),
        duif("403", "12340002", "0", "0000", "ABC7654321"),
        duif("407", "12340002", "M", "NL  ", "1111111   ", "      "),
        duif("405", "12340001", "M", "NL", "0002222222", "KRHABC"),
        duif("407", "12340001", "V", "D", "0123000456"),
        duif("407", "99990001", "M", "NL", "0003333333"), // not a member
        duif("407", "12340001", "M", "NL", "          "), // no ring
        "1071234123400010",
    };
    EXPECT_EQ(ImporteerHoklijstUdp(*dm, msg, regels), 5);
    EXPECT_EQ(ringen(), QStringList({"1234.0001 24//0123456", "1234.0001 24//1234567", "1234.0001 24//2222222",
                                     "1234.0002 24//1111111", "1234.0002 24/ABC/7654321"}));
    // A date DDMMYY with Geent; sex and country in capitals.
    const QVariantList eerste{"1234", "0001", "24", "", "1234567"};
    EXPECT_EQ(datum(eerste), "15/03/2021");
    EXPECT_EQ(veld(eerste, "Geent"), "True");
    EXPECT_EQ(veld(eerste, "Geslacht"), "V");
    EXPECT_EQ(veld(eerste, "Land"), "NL");
    // Sex "0" and country "0000" are not taken.
    const QVariantList abc{"1234", "0002", "24", "ABC", "7654321"};
    EXPECT_EQ(veld(abc, "Geslacht"), "");
    EXPECT_EQ(veld(abc, "Land"), "");
    // Blanks for a date: no date, not vaccinated.
    const QVariantList blanco{"1234", "0002", "24", "", "1111111"};
    EXPECT_EQ(datum(blanco), "//");
    EXPECT_EQ(veld(blanco, "Geent"), "False");
    // Version 05 has no date field: what stands there is not a date.
    EXPECT_EQ(veld({"1234", "0001", "24", "", "2222222"}, "Entdatum_DD"), "");

    // A prefix of blanks is the empty prefix every lookup uses: the same
    // file adds nothing the second time.
    EXPECT_EQ(ImporteerHoklijstUdp(*dm, msg, regels), 0);
    EXPECT_EQ(ringen().size(), 5);
    EXPECT_TRUE(hok->findKey({"1234", "0002", "24", "", "1111111"}));
}

TEST_F(HoklijstTest, ALineOf128CharactersIsReadInTheOldLayout)
{
    const QString oud = oudeDuif("405", "12340001", "0004444444");
    ASSERT_EQ(oud.size(), 128);
    EXPECT_EQ(ImporteerHoklijstUdp(*dm, msg, {oud}), 1);
    EXPECT_EQ(ringen(), QStringList{"1234.0001 23//4444444"});
    EXPECT_EQ(veld({"1234", "0001", "23", "", "4444444"}, "Geslacht"), "M");
}

TEST_F(HoklijstTest, AnUnknownVersionAsksAndIsNeverGuessed)
{
    const QStringList regels = {duif("407", "12340001", "M", "NL", "0001000001"),
                                duif("499", "12340001", "M", "NL", "0001000002"),
                                duif("407", "12340001", "M", "NL", "0001000003")};
    const QString vraag = "Onbekend versienummer voor UDP-4 record\r\rDoorgaan?";
    msg.expect(vraag, MessageService::Yes);
    EXPECT_EQ(ImporteerHoklijstUdp(*dm, msg, regels), 2);
    EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1000001", "1234.0001 24//1000003"}));
    EXPECT_EQ(msg.shown().last().title, "Onbekend versienummer");

    hok->emptyTable();
    msg.expect(vraag, MessageService::No);
    EXPECT_EQ(ImporteerHoklijstUdp(*dm, msg, regels), 1);
    EXPECT_EQ(ringen(), QStringList{"1234.0001 24//1000001"});
}

TEST_F(HoklijstTest, RingFilesAreDecipheredWhateverTheCaseOfTheirExtension)
{
    // Plain head (columns 1-15) and a body of three-digit groups, one per
    // character: the stand-in's character is the group itself.
    const QString plat = duif("407", "12340001", "M", "NL", "0005555555");
    QString lichaam;
    for (const QChar c : plat.mid(15))
        lichaam += QStringLiteral("%1").arg(c.unicode(), 3, 10, QLatin1Char('0'));
    writeLines("ringen.SUDP", {plat.left(15) + lichaam});
    EXPECT_THROW(LeesHoklijstImport("ringen.SUDP"), OntcijferingOntbreekt);

    SetOntcijferRoutine([](const QString &, const QList<int> &groepen) {
        QString s;
        for (int g : groepen)
            s += QChar(g);
        return s;
    });
    const QStringList regels = LeesHoklijstImport("ringen.SUDP");
    SetOntcijferRoutine({});
    EXPECT_EQ(regels, QStringList{plat});
    EXPECT_EQ(ImporteerHoklijstUdp(*dm, msg, regels), 1);
}
