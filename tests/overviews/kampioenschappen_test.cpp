#include "overviews/kampioenschappen.h"

#include "base/textfile.h"
#include "base/ziparchive.h"
#include "frame/beveiliging.h"
#include "frame/datmod.h"

#include "contextfixture.h"
#include "rawzip.h"
#include "tabelrijen.h"
#ifdef Q_OS_LINUX
#include "crashvfs.h"
#include "doodbijstap.h"
#endif

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct BeheerTest : ContextTest
{
    std::unique_ptr<Kampioenschapbeheer> beheer;

    void SetUp() override
    {
        ContextTest::SetUp();
        beheer = std::make_unique<Kampioenschapbeheer>(*dm, msg);
    }

    // The backup of the data folder in a folder of its own, the tables
    // closed; the archive's path.
    QString beveilig()
    {
        beheer->Sluit();
        NoProgress stil;
        SluitDatatabellen(*dm);
        QDir().mkpath("reserve");
        const QString archief = BeveiligingsArchief("reserve");
        EXPECT_GT(MaakBeveiliging(archief, stil).bestanden, 0);
        return archief;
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

// A backup packed where case is ignored may spell a group's folder
// otherwise ("GROEPA"). Restored, the group's championships are the
// backup's, not seven new ones beside a folder the program does not read.
TEST_F(BeheerTest, AGroupFolderSpelledOtherwiseInABackupKeepsItsChampionships)
{
    beheer->SetGroep("A");
    beheer->NieuwKampioenschap("Najaar");
    const QString archief = beveilig();
    QList<ZipMember> leden;
    for (const QString &naam : zipMemberNames(archief))
        leden << ZipMember{naam.startsWith("GroepA/") ? "GROEPA/" + naam.mid(7) : naam,
                           *readZipMember(archief, naam, 1 << 24)};
    writeZip(archief, leden);
    ASSERT_TRUE(QDir("Data/GroepA").removeRecursively());

    NoProgress stil;
    ASSERT_GT(ZetBeveiligingTerug(archief, stil).bestanden, 0);
    beheer->SetGroep("A");
    EXPECT_EQ(namen(), QStringList({"Fond", "Generaal", "Jong", "Midfond", "Najaar", "Natour", "Oud", "Vitesse"}));
}

// A data folder that holds group A's folder beside an older copy under
// another spelling (brought from a system that ignores case) gives both to
// its backup. Restored, whatever the order of the archive, the group's
// championships are its own, not the older copy's.
TEST_F(BeheerTest, AnOlderCopyOfAGroupFolderInABackupLeavesTheGroupItsChampionships)
{
    for (const char *ouder : {"groepa", "GROEPA"}) {
        for (const bool omgekeerd : {false, true}) {
            SCOPED_TRACE(std::string(ouder) + (omgekeerd ? ", the archive in the opposite order" : ""));
            QDir("Data/GroepA").removeRecursively();
            beheer->SetGroep("A");
            beheer->Sluit();
            SluitDatatabellen(*dm);
            QDir(QStringLiteral("Data/") + ouder).removeRecursively();
            QDir().mkpath(QStringLiteral("Data/") + ouder);
            for (const QString &bestand : QDir("Data/GroepA").entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy("Data/GroepA/" + bestand, QStringLiteral("Data/%1/%2").arg(ouder, bestand)));
            beheer->SetGroep("A");
            beheer->NieuwKampioenschap("Najaar");
            const QString archief = beveilig();
            if (omgekeerd)
                keerZipOm(archief);
            NoProgress stil;
            ASSERT_GT(ZetBeveiligingTerug(archief, stil).bestanden, 0);
            beheer->SetGroep("A");
            EXPECT_EQ(namen(),
                      QStringList({"Fond", "Generaal", "Jong", "Midfond", "Najaar", "Natour", "Oud", "Vitesse"}));
            beheer->Sluit();
            SluitDatatabellen(*dm);
            // The older copy is as it was.
            Table kopie(QStringLiteral("Data/") + ouder, "KampSrt.DB");
            kopie.open();
            EXPECT_EQ(kopie.recordCount(), 7);
            kopie.close();
            QDir(QStringLiteral("Data/") + ouder).removeRecursively();
        }
    }
}

#ifdef Q_OS_LINUX
// The log SQLite keeps beside a table in WAL mode, holding a change that is
// not yet in the table file: what a data folder copied while a program ran
// the table in WAL mode holds beside it. The table file stays as it was.
QByteArray logMetWijziging(const QString &tabel, const char *wijziging)
{
    QTemporaryDir werk;
    const QString pad = werk.filePath(QFileInfo(tabel).fileName());
    EXPECT_TRUE(QFile::copy(tabel, pad));
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(pad).constData(), &db), SQLITE_OK);
    for (const char *opdracht : {"PRAGMA journal_mode = WAL", wijziging})
        EXPECT_EQ(sqlite3_exec(db, opdracht, nullptr, nullptr, nullptr), SQLITE_OK) << opdracht;
    const QByteArray log = readBytes(pad + "-wal");
    sqlite3_close(db);
    EXPECT_FALSE(log.isEmpty());
    return log;
}

// A backup made while a program ran the championships in WAL mode holds the
// log beside the table. The restore never puts it back: deleting a
// championship with its flights then stays one change of both tables,
// wherever the program is killed in its writes (a restored log would run the
// table in WAL mode, outside the journal that commits both at once).
TEST_F(BeheerTest, AfterARestoreDeletingAChampionshipIsOneChangeAtEveryStep)
{
    beheer->SetGroep("V");
    ASSERT_TRUE(beheer->GaNaar("Fond"));
    for (const char *code : {"A01", "A02", "B05"})
        beheer->VoegVluchtToe(code);
    ASSERT_TRUE(beheer->GaNaar("Jong"));
    beheer->VoegVluchtToe("A01");
    beheer->Sluit();

    NoProgress stil;
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    ASSERT_GT(MaakBeveiliging(archief, stil).bestanden, 0);
    QList<ZipMember> leden;
    for (const QString &naam : zipMemberNames(archief))
        leden << ZipMember{naam, *readZipMember(archief, naam, 1 << 24)};
    leden << ZipMember{"KampSrt.DB-wal",
                       logMetWijziging("Data/KampSrt.DB", "INSERT INTO KampSrt (Kampioenschap) VALUES ('Logboek')")}
          << ZipMember{"KampVlu.DB-wal",
                       logMetWijziging("Data/KampVlu.DB", "DELETE FROM KampVlu WHERE Kampioenschap = 'Jong'")}
          << ZipMember{"KampSrt.DB-shm", QByteArray(32768, '\0')};
    writeZip(archief, leden);

    // Restored over a folder whose championships were lost since.
    for (const char *tabel : {"Data/KampSrt.DB", "Data/KampVlu.DB"})
        ASSERT_TRUE(QFile::remove(tabel));
    ASSERT_GT(ZetBeveiligingTerug(archief, stil).bestanden, 0);
    EXPECT_TRUE(QDir("Data").entryList({"*-wal", "*-shm"}, QDir::Files | QDir::Hidden).isEmpty());
    // Bytes 18 and 19 of a table file: 1 for the rollback journal, 2 for WAL.
    for (const char *tabel : {"Data/KampSrt.DB", "Data/KampVlu.DB"})
        EXPECT_EQ(readBytes(tabel).mid(18, 2), QByteArray("\x01\x01", 2)) << tabel;
    // The championships' files as the restore left them.
    QMap<QString, QByteArray> teruggezet;
    for (const QString &naam : QDir("Data").entryList({"Kamp*"}, QDir::Files | QDir::Hidden))
        teruggezet.insert(naam, readBytes("Data/" + naam));
    ASSERT_EQ(teruggezet.keys(), QStringList({"KampSrt.DB", "KampVlu.DB"}));

    // Each championship with its flights.
    const auto staat = [this] {
        QStringList uit;
        Table s("Data", "KampSrt.DB", TableDefs::kampSrt());
        Table v("Data", "KampVlu.DB", TableDefs::kampVlu());
        for (const QVariantMap &r : tabelRijen(s))
            uit << r.value("Kampioenschap").toString();
        for (const QVariantMap &r : tabelRijen(v))
            uit << r.value("Kampioenschap").toString() + "/" + r.value("Vluchtcode").toString();
        return uit.join(' ');
    };
    const QString oud = staat();
    EXPECT_EQ(oud, "Fond Generaal Jong Midfond Natour Oud Vitesse Fond/A01 Fond/A02 Fond/B05 Jong/A01");
    const QString nieuw = "Generaal Jong Midfond Natour Oud Vitesse Jong/A01";

    int oudNaKill = 0, nieuwNaKill = 0;
    bool voltooid = false;
    for (int stap = 0; stap < 200 && !voltooid; ++stap) {
        SCOPED_TRACE(stap);
        for (const QString &naam : QDir("Data").entryList({"Kamp*"}, QDir::Files | QDir::Hidden))
            QFile::remove("Data/" + naam);
        for (auto it = teruggezet.cbegin(); it != teruggezet.cend(); ++it)
            writeBytesAtomic("Data/" + it.key(), it.value());

        const KindAfloop afloop = DoodBijStap(
            stap, [](std::function<void()> haak) { crash::install(haak); },
            [this] {
                beheer->SetGroep("V");
                if (!beheer->GaNaar("Fond"))
                    throw std::runtime_error("geen Fond");
                msg.expect("Verwijderen kampioenschap Fond?", MessageService::Yes);
                beheer->VerwijderKampioenschap();
                beheer->Sluit();
            });
        ASSERT_NE(afloop, KindAfloop::Mislukt);
        voltooid = afloop == KindAfloop::Voltooid;

        const QString na = staat();
        ASSERT_TRUE(na == oud || na == nieuw) << na.toStdString();
        if (afloop == KindAfloop::Gedood)
            (na == oud ? oudNaKill : nieuwNaKill)++;
    }
    EXPECT_TRUE(voltooid);
    // The kills fell on both sides of the moment the change takes effect.
    EXPECT_GT(oudNaKill, 0);
    EXPECT_GT(nieuwNaKill, 0);
}
#endif

} // namespace
