#include "overviews/kampioenschappen.h"

#include "frame/datmod.h"

#include "contextfixture.h"
#include "tabelrijen.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct BeheerTest : ContextTest
{
    std::unique_ptr<Kampioenschapbeheer> beheer;

    void SetUp() override
    {
        ContextTest::SetUp();
        beheer = std::make_unique<Kampioenschapbeheer>(*dm, msg);
    }

    QStringList namen()
    {
        QStringList uit;
        for (const QVariantMap &r : tabelRijen(dm->tbKampSrt))
            uit << r.value("Kampioenschap").toString();
        return uit;
    }
};

TEST_F(BeheerTest, AModeWithoutTablesGetsTheSevenChampionshipsInNameOrder)
{
    beheer->SetGroep("B");
    EXPECT_TRUE(QFile::exists("Data/GroepB/KampSrt.DB"));
    EXPECT_TRUE(QFile::exists("Data/GroepB/KampVlu.DB"));
    EXPECT_EQ(namen(), QStringList({"Fond", "Generaal", "Jong", "Midfond", "Natour", "Oud", "Vitesse"}));
    for (const QVariantMap &r : tabelRijen(dm->tbKampSrt)) {
        EXPECT_EQ(r.value("Kopregel1").toString(), "Stand " + r.value("Kampioenschap").toString());
        EXPECT_EQ(r.value("Kopregel2").toString(), "");
        EXPECT_EQ(r.value("AantalVervallen").toInt(), 0);
    }
    EXPECT_EQ(beheer->HuidigeNaam(), "Fond");
    EXPECT_TRUE(tabelRijen(dm->tbKampVlu).isEmpty());
}

TEST_F(BeheerTest, ExistingTablesAreNeverMadeAgain)
{
    // Only the flights exist (spelled as an old data folder has them).
    Table vlu("Data", "KampVlu.db", TableDefs::kampVlu());
    vlu.create();
    vlu.open();
    vlu.insert();
    vlu.setValue("Kampioenschap", "Oud");
    vlu.setValue("Vluchtcode", "A01");
    vlu.post();
    vlu.close();

    beheer->SetGroep("V");
    EXPECT_EQ(namen().size(), 7);
    ASSERT_EQ(tabelRijen(dm->tbKampVlu).size(), 1);
    beheer->NieuwKampioenschap("Zomer");
    beheer->Sluit();

    // Both exist now: the added championship stays.
    beheer->SetGroep("V");
    EXPECT_EQ(namen().size(), 8);
    EXPECT_TRUE(namen().contains("Zomer"));
    EXPECT_EQ(tabelRijen(dm->tbKampVlu).size(), 1);
}

TEST_F(BeheerTest, NamesAreCheckedBeforeTheyAreAdded)
{
    beheer->SetGroep("V");
    struct Geval
    {
        QString naam;
        QString melding; // empty: added
    };
    const Geval gevallen[] = {
        {"", "Geen naam kampioenschap ingegeven!"},
        {"   ", "Geen naam kampioenschap ingegeven!"},
        {"Fond.2", "Ongeldige teken in naam kampioenschap!"},
        {",Fond", "Ongeldige teken in naam kampioenschap!"},
        {"Fond\\", "Ongeldige teken in naam kampioenschap!"},
        {"Fond", "Kampioenschap bestaat al"},
        {"Vijftien tekens", {}},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam.toStdString());
        if (!g.melding.isEmpty())
            msg.expect(g.melding);
        EXPECT_EQ(Probeer(msg, [&] { beheer->NieuwKampioenschap(g.naam); }), g.melding.isEmpty());
        msg.verify();
    }
    EXPECT_EQ(beheer->HuidigeNaam(), "Vijftien tekens");
    const QVariantMap nieuw = tabelRij(dm->tbKampSrt, {"Vijftien tekens"});
    EXPECT_EQ(nieuw.value("Kopregel1").toString(), "Stand Vijftien tekens");
    EXPECT_EQ(namen().size(), 8);
}

// A control character in a name would be stored as it is and reach every
// list the name is printed on; NUL would cut it there.
TEST_F(BeheerTest, ANameWithAControlCharacterIsRefusedAndNothingIsStored)
{
    beheer->SetGroep("V");
    const QString weigering = ", dat niet in de bestanden kan worden opgeslagen. Gebruik een ander teken.";
    const struct
    {
        const char *naam;
        QString kampioenschap, melding;
    } gevallen[] = {
        {"0x01", QString("Zomer\x01tour"), "Het veld Kampioenschap bevat het stuurteken U+0001" + weigering},
        {"tab", QString("Zomer\ttour"), "Het veld Kampioenschap bevat het stuurteken U+0009 (tab)" + weigering},
        {"line feed", QString("Zomer\ntour"), "Het veld Kampioenschap mag geen regelovergang bevatten."},
        {"NUL", QString("Zomer") + QChar(0) + "tour", "Het veld Kampioenschap bevat het stuurteken U+0000" + weigering},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        msg.expect(g.melding);
        EXPECT_FALSE(Probeer(msg, [&] { beheer->NieuwKampioenschap(g.kampioenschap); }));
        msg.verify();
        EXPECT_EQ(msg.shown().last().text, g.melding);
    }
    // Nothing was left in editing for the close to store.
    beheer->Sluit();
    beheer->SetGroep("V");
    EXPECT_EQ(namen(), QStringList({"Fond", "Generaal", "Jong", "Midfond", "Natour", "Oud", "Vitesse"}));
}

TEST_F(BeheerTest, FlightsBelongToOneChampionshipAndGoWithIt)
{
    beheer->SetGroep("V");
    ASSERT_TRUE(beheer->GaNaar("Fond"));
    msg.expect("Ongeldige vluchtcode ");
    // As the dialog's button: a refusal is shown once.
    const auto voegToe = [&](const QString &code) { return Probeer(msg, [&] { beheer->VoegVluchtToe(code); }); };
    EXPECT_FALSE(voegToe("A1"));
    EXPECT_TRUE(voegToe("A02"));
    EXPECT_TRUE(voegToe("A01"));
    msg.expect("Vlucht was al toegevoegd");
    EXPECT_FALSE(voegToe("A01"));
    ASSERT_TRUE(beheer->GaNaar("Jong"));
    EXPECT_TRUE(voegToe("A01"));

    const std::optional<Kampioenschap> fond = beheer->Lees("Fond");
    ASSERT_TRUE(fond);
    EXPECT_EQ(fond->vluchtcodes, QStringList({"A01", "A02"}));
    EXPECT_EQ(fond->kopregel1, "Stand Fond");
    EXPECT_FALSE(beheer->Lees("Winter"));

    // No keeps everything; Yes takes the championship's flights only.
    ASSERT_TRUE(beheer->GaNaar("Fond"));
    msg.expect("Verwijderen kampioenschap Fond?", MessageService::No);
    EXPECT_FALSE(beheer->VerwijderKampioenschap());
    msg.expect("Verwijderen kampioenschap Fond?", MessageService::Yes);
    EXPECT_TRUE(beheer->VerwijderKampioenschap());
    EXPECT_FALSE(namen().contains("Fond"));
    const QList<QVariantMap> over = tabelRijen(dm->tbKampVlu);
    ASSERT_EQ(over.size(), 1);
    EXPECT_EQ(over[0].value("Kampioenschap").toString(), "Jong");

    ASSERT_TRUE(beheer->GaNaar("Jong"));
    msg.expect("Verwijderen vlucht A01 van kampioenschap Jong?", MessageService::Yes);
    EXPECT_TRUE(beheer->VerwijderVlucht());
    EXPECT_TRUE(tabelRijen(dm->tbKampVlu).isEmpty());
    // Nothing left to remove: nothing is asked.
    EXPECT_FALSE(beheer->VerwijderVlucht());
}

TEST_F(BeheerTest, TheDroppedFlightsOptionIsReadOnlyWhenItWasWritten)
{
    EXPECT_FALSE(Kampioenschapbeheer::LeesDuifkOptie());
    Kampioenschapbeheer::SchrijfDuifkOptie(true);
    EXPECT_EQ(Kampioenschapbeheer::LeesDuifkOptie(), std::optional<bool>(true));
    Kampioenschapbeheer::SchrijfDuifkOptie(false);
    EXPECT_EQ(Kampioenschapbeheer::LeesDuifkOptie(), std::optional<bool>(false));
}

} // namespace
