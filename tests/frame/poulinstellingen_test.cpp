/*
 * Tests how Instellingen loads and saves three fixed-column text files: costs per level, poules
 * with their stakes per level, and payouts per poule. A typical test writes a file or lets a load
 * extract it, calls a Lees method, checks the tables in dm or the getters, then calls the matching
 * Schrijf method and compares bytes. Equal bytes show that no column shifted, and after a refused
 * save they show that the old file was kept. Expected messages are registered with msg.expect
 * before the call that reports them. The helpers at the top build old-format input and look up
 * records by key.
 */
#include "instellingen_fixture.h"

#include "base/errors.h"

#include <QRegularExpression>

namespace {

const QString kKosten = QStringLiteral("Data/Kosten.cfg");
const QString kPoulOm = QStringLiteral("Data/QXPOULOM.CFG");
const QString kPoulUit = QStringLiteral("Data/PoulUit.cfg");
const QString kKorvelCfg = QStringLiteral("Data/Korvel.cfg");

// Fills with blanks on the right up to width. A longer line comes back uncut, so a test line that
// is too wide shows up as a difference.
QString padded(const QString &line, int width)
{
    return line.leftJustified(width, QLatin1Char(' '));
}

// A poule file of the old layout: 25 poules per level, 425 lines.
QStringList oldPouleFile()
{
    // These five header lines plus 14 levels of 30 lines (five around the name, 25 poules) give
    // the 425 lines: 5 + 14 * 30.
    QStringList lines{padded("K  Oude kop", 50), padded(";  Aantal niveaus in het programma", 50),
                      padded(";   |         (maximaal 14)", 50), padded("A01 14  ", 50),
                      padded(";  Eerste niveau moet altijd vereniging zijn !!! ", 50)};
    for (int n = 1; n <= 14; ++n) {
        lines << padded(";     niv.naam  aant.poules", 50) << padded(";    |--------|  ||  ", 50)
              << padded(
                     QStringLiteral("N%1  %2  20").arg(n, 2, 10, QLatin1Char('0')).arg(QStringLiteral("Oud %1").arg(n), -10),
                     50)
              << padded(";    omschr inleg ", 50) << padded(";    |----| |---|", 50);
        // The stake is level * 100 + poule, so a value tells where it came from: level 10, poule
        // 25 gives 01025. The name starts at column 5 and the five-digit stake at column 12,
        // counted from 0.
        for (int p = 1; p <= 25; ++p)
            lines << padded(QStringLiteral("P%1  %2 %3")
                                .arg(p, 2, 10, QLatin1Char('0'))
                                .arg(QStringLiteral("Oud%1").arg(p, 2, 10, QLatin1Char('0')), -6)
                                .arg(n * 100 + p, 5, 10, QLatin1Char('0')),
                            50);
    }
    return lines;
}

// The message of the KorvelError that the save throws; "<written>" when it throws none.
template <typename F>
QString errorOf(F save)
{
    try {
        save();
    } catch (const KorvelError &e) {
        return e.message();
    }
    return QStringLiteral("<written>");
}

struct PoulTest : InstellingenTest
{
    // The lookup makes the found level the current record of tbPoulNivs, so a test that is editing
    // that table must find its own record again afterwards.
    QString levelName(int niveau)
    {
        Table &t = dm->tbPoulNivs;
        return t.findKey({niveau}) ? t.str("Omschrijving") : QStringLiteral("<none>");
    }
    // Returns -1 for a missing record, which keeps it apart from a stake of 0. The value is read
    // while dsPoulNivs is still off. The data source is on again at the end, whatever its state
    // before the call, so a test that had it off must switch it off once more.
    int stake(int niveau, int poule)
    {
        Table &t = dm->tbPoulInleg;
        dm->dsPoulNivs.setEnabled(false);
        const int v = t.findKey({niveau, poule}) ? t.integer("Inleg") : -1;
        dm->dsPoulNivs.setEnabled(true);
        return v;
    }
    // Returns -1 when the level has no record, so a missing level cannot pass for a cost of 0.
    int costs(int niveau, const char *field)
    {
        Table &t = dm->tbStdKosten;
        return t.findKey({niveau}) ? t.integer(field) : -1;
    }
};

// ----- Kosten.cfg -------------------------------------------------------------

TEST_F(PoulTest, CostFileIsReadAndWrittenBackByteForByte)
{
    QString line;
    // One line holds 14 levels of 8 five-digit fields, 560 characters. Each cell gets its own
    // value, level * 1000 + field * 10 + 1: level 3 has 03011 in its first field and 03081 in its
    // eighth, and level 14 has 14051 in its fifth. A field read from the wrong place therefore
    // gives a different number.
    for (int n = 1; n <= 14; ++n)
        for (int j = 1; j <= 8; ++j)
            line += QStringLiteral("%1").arg(n * 1000 + j * 10 + 1, 5, 10, QLatin1Char('0'));
    write(kKosten, {line});
    const QByteArray before = bytes(kKosten);
    s->LeesKosten();
    EXPECT_EQ(costs(3, "InlegDuif"), 3011);
    EXPECT_EQ(costs(3, "OnkostLiefh"), 3081);
    EXPECT_EQ(costs(14, "Vracht"), 14051);
    s->SchrijfKosten();
    EXPECT_EQ(bytes(kKosten), before);
}

TEST_F(PoulTest, CostDefaultsOnlyWhereFieldsArePresent)
{
    struct Case
    {
        const char *name;
        QString line;
        int stake11, result11, stake14, stake3;
    };
    // Ten levels of 40 characters: the line stops just before level 11, so its fields are absent
    // rather than zero and no defaults are expected.
    const QString zeros10 = QString(400, QLatin1Char('0'));
    const Case cases[] = {
        {"no file", QString(), 0, 0, 0, 0},
        {"line up to level 10", zeros10, 0, 0, 0, 0},
        {"all fourteen levels zero", QString(560, QLatin1Char('0')), 120, 200, 25, 0},
        {"letters count as zero", QString(80, QLatin1Char('0')) + "ab123" + QString(475, QLatin1Char('0')), 120, 200,
         25, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(kKosten);
        // A null line stands for the case without a file. The file of the previous case is removed
        // above, so nothing carries over between cases.
        if (!c.line.isNull())
            write(kKosten, {c.line});
        s->LeesKosten();
        // The table holds all fourteen levels even when the file is absent or stops early.
        EXPECT_EQ(dm->tbStdKosten.recordCount(), 14);
        EXPECT_EQ(costs(11, "InlegDuif"), c.stake11);
        EXPECT_EQ(costs(11, "Uitslag"), c.result11);
        EXPECT_EQ(costs(14, "InlegDuif"), c.stake14);
        EXPECT_EQ(costs(3, "InlegDuif"), c.stake3);
    }
}

TEST_F(PoulTest, DeletedCostLevelKeepsTheLaterLevelsInPlace)
{
    s->LeesKosten();
    Table &t = dm->tbStdKosten;
    for (int n : {3, 4}) {
        ASSERT_TRUE(t.findKey({n}));
        t.edit();
        t.setValue("Klok", n * 10);
        t.post();
    }
    // The loop left level 4 as the current record, so level 3 has to be found again before the
    // delete.
    ASSERT_TRUE(t.findKey({3}));
    t.del();
    s->SchrijfKosten();
    // The deleted level still takes up its 40 characters. If the remaining levels were written one
    // after another, the 40 of level 4 would be read back as level 3.
    ASSERT_EQ(readLines(kKosten).first().size(), 560);

    s->LeesKosten();
    EXPECT_EQ(costs(3, "Klok"), 0);
    EXPECT_EQ(costs(4, "Klok"), 40);
}

TEST_F(PoulTest, ACostThatDoesNotFitIsRefusedAndTheFileKept)
{
    write(kKosten, {QString(560, QLatin1Char('1'))});
    const QByteArray before = bytes(kKosten);
    s->LeesKosten();
    // Loads the poule tables too, because SchrijfInstellingen below saves more than the costs.
    s->LeesPoulOmCfg();
    Table &t = dm->tbStdKosten;
    ASSERT_TRUE(t.findKey({2}));
    t.edit();
    // A negative cost has no place in the five-digit field.
    t.setValue("Rekenen", -5);
    t.post();
    EXPECT_THROW(s->SchrijfKosten(), KorvelError);
    EXPECT_EQ(bytes(kKosten), before);

    // Called directly, SchrijfKosten throws. Through SchrijfInstellingen the same problem becomes
    // a message naming level, field and value, and a false result.
    msg.expect("niveau 2, Rekenen: -5");
    EXPECT_FALSE(s->SchrijfInstellingen("Data/Korvel.cfg"));
    EXPECT_EQ(bytes(kKosten), before);
    EXPECT_TRUE(QFile::exists("Data/Korvel.cfg")) << "the other files are written all the same";
    EXPECT_TRUE(QFile::exists(kPoulOm));
}

// ----- QXPOULOM.CFG -------------------------------------------------------------

TEST_F(PoulTest, TemplatePouleFileIsReadAndWrittenBackByteForByte)
{
    s->LeesPoulOmCfg(); // extracts the template's file
    const QByteArray before = bytes(kPoulOm);
    // The current layout has 30 poules per level: 5 header lines + 14 * (5 + 30) = 495.
    EXPECT_EQ(readLines(kPoulOm).size(), 495);
    EXPECT_EQ(dm->tbPoulNivs.recordCount(), 14);
    s->SchrijfPoulOmCfg();
    EXPECT_EQ(bytes(kPoulOm), before);
}

TEST_F(PoulTest, EditedLevelsAndStakesComeBack)
{
    s->LeesPoulOmCfg();
    Table &n = dm->tbPoulNivs;
    ASSERT_TRUE(n.findKey({2}));
    n.edit();
    // The name is exactly ten characters, the full width of its column, and the é takes two bytes
    // in UTF-8. Counting bytes instead of characters would shift the number of poules behind it.
    n.setValue("Omschrijving", QString::fromUtf8("Afdeling é"));
    n.setValue("AantalPoules", 12);
    n.post();
    Table &p = dm->tbPoulInleg;
    dm->dsPoulNivs.setEnabled(false);
    ASSERT_TRUE(p.findKey({2, 30}));
    p.edit();
    p.setValue("Omschrijving", "Extra");
    // The largest stake that fits five digits. Poule 30 lies beyond the 12 poules set for this
    // level, yet its line is written as well.
    p.setValue("Inleg", 99999);
    p.post();
    s->SchrijfPoulOmCfg();

    const QStringList lines = readLines(kPoulOm);
    ASSERT_EQ(lines.size(), 495);
    // Skips the header (5) and level 1 (35); the N line is the third line of a level, which gives
    // index 42.
    EXPECT_EQ(lines[5 + 35 + 2], padded(QString::fromUtf8("N02  Afdeling é  12"), 50));
    // Within level 2 the poules start after five lines, so P30 is at 5 + 35 + 5 + 29 = 74.
    EXPECT_EQ(lines[5 + 35 + 5 + 29], padded("P30  Extra  99999", 50));
    // Saving also refreshes the level lists. Index 1 is level 2.
    EXPECT_EQ(s->cbVrachtkostenNiveau.Items.value(1), QString::fromUtf8("Afdeling é"));

    const QByteArray first = bytes(kPoulOm);
    s->LeesPoulOmCfg();
    EXPECT_EQ(stake(2, 30), 99999);
    s->SchrijfPoulOmCfg();
    EXPECT_EQ(bytes(kPoulOm), first);
}

// A start keeps the cost and poule tables that the start before filled from
// the same files; a changed file is read again, and so are tables that the
// settings dialog had open (a level above 14 typed there lasts one run).
TEST_F(PoulTest, AStartReadsChangedFilesAndTablesThatWereEdited)
{
    const auto opnieuwGestart = [this] {
        // The Instellingen object was built on *dm, so it goes first; replacing dm before that
        // would leave it with a destroyed object.
        s.reset();
        dm = std::make_unique<TDM>(msg);
        s = std::make_unique<Instellingen>(*dm, msg, modus, EmptFil(QStringLiteral(KORVEL_EMPTFIL_RES)));
        s->LaadEnBewaarBijStart();
    };
    s->LaadEnBewaarBijStart();
    opnieuwGestart();
    const QString kop = s->PoulKop;
    const QStringList niveaus = s->cbSamenspelNiveau.Items;
    ASSERT_EQ(niveaus.size(), 14);

    // Must come before the edits: it marks the tables as opened for editing, so the next start
    // reads the files again instead of keeping level 15.
    s->TabellenInBewerking();
    Table &n = dm->tbPoulNivs;
    n.insert();
    n.setValue("Niveau", 15);
    n.setValue("Omschrijving", "Vijftien");
    n.post();
    opnieuwGestart();
    EXPECT_EQ(s->cbSamenspelNiveau.Items, niveaus);
    EXPECT_EQ(levelName(15), "<none>");
    EXPECT_EQ(s->PoulKop, kop);

    QStringList poules = readLines(kPoulOm);
    // indexOf with a regular expression has to match the whole string, hence the closing .* after
    // the prefix. A missing line gives -1, which the assertion below catches.
    const qsizetype regel = poules.indexOf(QRegularExpression("^N02 .*"));
    ASSERT_GT(regel, 0);
    // Two comment lines follow the N line, so P01 is at regel + 3 and P30 is 29 lines further.
    poules[regel + 3 + 29] = padded("P30  Derde  00055", 50);
    write(kPoulOm, poules);
    QString kosten = readLines(kKosten).value(0);
    ASSERT_EQ(kosten.size(), 14 * 40);
    // Level 3 starts at 2 * 40 and Klok is its fourth five-digit field, at offset 15. Replacing
    // exactly five characters keeps the line at 560.
    kosten.replace(2 * 40 + 15, 5, "00042");
    write(kKosten, {kosten});
    opnieuwGestart();
    EXPECT_EQ(stake(2, 30), 55);
    EXPECT_EQ(costs(3, "Klok"), 42);
}

TEST_F(PoulTest, OldPouleFileGetsTheZLULevels)
{
    write(kPoulOm, oldPouleFile());
    s->LeesPoulOmCfg();
    // Reading the 425-line file extracts the ZLU template next to it; levels 11 to 14 then come
    // from there, while levels up to 10 keep the old names and stakes.
    EXPECT_TRUE(QFile::exists("Data/QXPOULOM_ZLU.CFG"));
    EXPECT_EQ(levelName(10), "Oud 10");
    EXPECT_EQ(levelName(11), "ZLU 1");
    EXPECT_EQ(levelName(14), "ZLU 4");
    EXPECT_EQ(stake(10, 25), 1025);
    EXPECT_EQ(stake(10, 26), 0) << "poules beyond the old 25 keep their defaults";
    // In the old file this stake was 1101 (11 * 100 + 1), so 0 shows that the stakes were replaced
    // along with the name.
    EXPECT_EQ(stake(11, 1), 0) << "the old level 11 is gone";
    EXPECT_EQ(s->PoulKop, padded("Oude kop", 30));

    s->SchrijfPoulOmCfg();
    EXPECT_EQ(readLines(kPoulOm).size(), 495);
}

TEST_F(PoulTest, PouleFileOf450LinesIsReadUnchanged)
{
    QStringList lines = oldPouleFile();
    // Only comment lines are added, so the levels are the same as in the 425-line file. The length
    // alone keeps the old levels 11 to 14 from being replaced.
    for (int i = 0; i < 25; ++i)
        lines << padded("; aanvulling", 50);
    ASSERT_EQ(lines.size(), 450);
    write(kPoulOm, lines);
    s->LeesPoulOmCfg();
    EXPECT_EQ(levelName(11), "Oud 11");
    EXPECT_FALSE(QFile::exists("Data/QXPOULOM_ZLU.CFG"));
}

TEST_F(PoulTest, WithoutTheZLUTemplateTheOldLevelsStay)
{
    // A second Instellingen on the same tables, given an archive name that does not exist, so the
    // ZLU template cannot be extracted. The load reports the file by name and goes on with the
    // levels it has read.
    Instellingen zonder(*dm, msg, modus, EmptFil("ontbreekt.zip"));
    write(kPoulOm, oldPouleFile());
    msg.expect("QXPOULOM_ZLU.CFG");
    zonder.LeesPoulOmCfg();
    EXPECT_EQ(levelName(11), "Oud 11");
}

TEST_F(PoulTest, LinesOutOfPlace)
{
    // N1x has no valid number, so P02 after it still belongs to no level. N03 is accepted with its
    // name although its count is unreadable, and the table then holds 25. The blank inside the
    // stake of P04 makes it 0, while P05 gives 50. Pxx is skipped, and the next P01 belongs to
    // level 15.
    write(kPoulOm, {"P01  Los   00500", "N1x  Fout      03", "P02  Los   00600", "N03  Derde     xx",
                    "P04  Vier    1 2", "P05  Vijf  00050", "Pxx  Fout  00001", "N15  Vijftien  02", "P01  Een   00015",
                    "X01 iets", ";N01 commentaar"});
    s->LeesPoulOmCfg();
    EXPECT_EQ(stake(1, 1), 0) << "P lines before a valid N line are ignored";
    EXPECT_EQ(stake(1, 2), 0);
    EXPECT_EQ(levelName(3), "Derde");
    EXPECT_EQ(dm->tbPoulNivs.findKey({3}) ? dm->tbPoulNivs.integer("AantalPoules") : -1, 25);
    EXPECT_EQ(stake(3, 4), 0);
    EXPECT_EQ(stake(3, 5), 50);
    EXPECT_EQ(levelName(15), "Vijftien");
    EXPECT_EQ(stake(15, 1), 15);
    EXPECT_EQ(s->cbSamenspelNiveau.Items.size(), 15) << "a level above 14 shows until the program ends";

    s->SchrijfPoulOmCfg();
    const QStringList lines = readLines(kPoulOm);
    // Saving writes the fixed 14 levels: those not in the input are filled in and level 15 is left
    // out, after which the lists are back to 14 items.
    EXPECT_EQ(lines.size(), 495);
    for (const QString &l : lines)
        EXPECT_FALSE(l.startsWith("N15"));
    EXPECT_EQ(s->cbSamenspelNiveau.Items.size(), 14);
}

TEST_F(PoulTest, LevelListsSelectTheLevelsRead)
{
    // Level 3 becomes index 2. Level 15 is not among the 14 levels read, so its list has no
    // selection (-1) until a save sets it to the first item.
    write(kKorvelCfg, {"VrachtkostenNiveau=3", "SamenspelNiveau=15"});
    s->LaadAlleInstellingen(kKorvelCfg);
    EXPECT_EQ(s->cbVrachtkostenNiveau.ItemIndex, 2);
    EXPECT_EQ(s->cbSamenspelNiveau.ItemIndex, -1);
    EXPECT_EQ(s->cbVrachtkostenNiveau.Items.first(), "Vereniging");

    s->SchrijfPoulOmCfg();
    EXPECT_EQ(s->cbVrachtkostenNiveau.ItemIndex, 2);
    EXPECT_EQ(s->cbSamenspelNiveau.ItemIndex, 0) << "after a save each list has an item selected";
}

TEST_F(PoulTest, AStakeThatDoesNotFitIsRefused)
{
    s->LeesPoulOmCfg();
    const QByteArray before = bytes(kPoulOm);
    Table &p = dm->tbPoulInleg;
    dm->dsPoulNivs.setEnabled(false);
    ASSERT_TRUE(p.findKey({4, 7}));
    p.edit();
    // Six digits for a five-digit field; the 100 poules set below need three digits where the file
    // has two.
    p.setValue("Inleg", 123456);
    p.post();
    Table &n = dm->tbPoulNivs;
    ASSERT_TRUE(n.findKey({5}));
    n.edit();
    n.setValue("AantalPoules", 100);
    n.post();
    const QString error = errorOf([&] { s->SchrijfPoulOmCfg(); });
    // Both problems stand in one message, so the save does not stop at the first value that does
    // not fit.
    EXPECT_TRUE(error.contains("inleg van poule 7 op niveau 4 (eurocent): 123456")) << error.toStdString();
    EXPECT_TRUE(error.contains("aantal poules van niveau 5: 100")) << error.toStdString();
    EXPECT_EQ(bytes(kPoulOm), before);
}

// ----- PoulUit.cfg --------------------------------------------------------------

QStringList payoutFile()
{
    QStringList lines{padded(";   U Ser.  Uitkeringsrt   Param1 Param2 Param3 Param4 Param5 Waarbo", 70),
                      padded(";     |--| |-------------| |----| |----| |----| |----| |----| |----|", 70)};
    const char *kinds[] = {"Niet uitkeren", "1 op n", "Percentages", "Vaste bedragen", "Datum", "Natura"};
    const char *series[] = {"0  ", "2OS", "3OD", "4OS", "2AD", "3AS", "4AD"};
    // Blank codes, payout kinds and series repeat with periods 3, 6 and 7, so the thirty lines mix
    // them in different combinations. Poule 28 gets kinds[4], which is the kind number the test
    // expects back.
    for (int p = 1; p <= 30; ++p) {
        const QString code = p % 3 == 0 ? QStringLiteral(" ") : QString(QChar('A' + p % 26));
        // Counted from 0, the code is at column 4, the series at 6, the kind at 11, the parameters
        // at 27, 34, 41, 48 and 55, and the guaranteed stake at 62, each number six wide. The call
        // with two arguments fills %2 and %3 in one pass.
        lines << padded(QStringLiteral("P%1 %2 %3  %4 %5 %6 %7 %8 %9 %10")
                            .arg(p, 2, 10, QLatin1Char('0'))
                            .arg(code, QString::fromLatin1(series[p % 7]))
                            .arg(QString::fromLatin1(kinds[p % 6]), -15)
                            .arg(p * 10, 6)
                            .arg(p, 6)
                            .arg(0, 6)
                            .arg(123456, 6)
                            .arg(7, 6)
                            .arg(p * 100, 6),
                        70);
    }
    return lines;
}

TEST_F(PoulTest, PayoutFileOfThirtyPoulesIsWrittenBackByteForByte)
{
    write(kPoulUit, payoutFile());
    const QByteArray before = bytes(kPoulUit);
    s->LeesPoulUitkering();
    EXPECT_EQ(s->GetUitkeringParam1(29), "290");
    EXPECT_EQ(s->GetWaarborg(30), "3000");
    EXPECT_EQ(s->GetUitkeringsSoort(28), 4);
    s->SchrijfPoulUitkering();
    EXPECT_EQ(bytes(kPoulUit), before) << "poules 28 to 30 are written as well";
}

TEST_F(PoulTest, PayoutLinesAreParsed)
{
    const QString p02 = QStringLiteral("P02   4AS  ") + QStringLiteral("Vaste bedragen").leftJustified(15) +
                        QStringLiteral("   0012    abc            1 2           00");
    // Checks the hand-made line itself: a miscounted blank would otherwise look like a parsing
    // error.
    ASSERT_EQ(p02.mid(27, 6), "  0012");
    ASSERT_EQ(p02.mid(62, 6), "    00");
    // The lines after P04 cover what is skipped: a number with a letter, numbers outside 1 to 30,
    // and a line that does not begin with P. Several lines stop early, and their missing numbers
    // are expected to read as 0.
    write(kPoulUit,
          {"P01 X 2OS  1 op n              10 ", p02, "P03   9XS  Onbekend        ", "P04   0 S  Percentages    ",
           "P3x Z", "P31 Z", "P00 Z", " P05 Z", "P28 Q 3AD  Natura               5"});
    s->UitkeringsCode[6] = "bewaard";
    s->LeesPoulUitkering();
    struct Expect
    {
        int poule;
        const char *code;
        int serie, per, soort;
        const char *p1, *p2, *p3, *p4, *waarborg;
    };
    // The digit and letter of the series give its number (2O is 1, 3A is 5, 4A is 6), and the last
    // letter gives 1 for S and 0 for D. An unknown series gives 0 for both, as with 9XS and "0 S".
    // Leading zeros disappear, so 0012 becomes 12, and abc becomes 0. A blank code column is read
    // as a space, not as an empty string.
    for (const Expect &e :
         {Expect{1, "X", 1, 1, 1, "10", "0", "0", "0", "0"}, Expect{2, " ", 6, 1, 3, "12", "0", "0", "0", "0"},
          Expect{3, " ", 0, 0, 0, "0", "0", "0", "0", "0"}, Expect{4, " ", 0, 0, 2, "0", "0", "0", "0", "0"},
          Expect{28, "Q", 5, 0, 5, "5", "0", "0", "0", "0"}}) {
        SCOPED_TRACE(e.poule);
        EXPECT_EQ(s->GetUitkeringsCode(e.poule), e.code);
        EXPECT_EQ(s->GetSerieSoort(e.poule), e.serie);
        EXPECT_EQ(s->GetSerieInlegPer(e.poule), e.per);
        EXPECT_EQ(s->GetUitkeringsSoort(e.poule), e.soort);
        EXPECT_EQ(s->GetUitkeringParam1(e.poule), e.p1);
        EXPECT_EQ(s->GetUitkeringParam2(e.poule), e.p2);
        EXPECT_EQ(s->GetUitkeringParam3(e.poule), e.p3);
        EXPECT_EQ(s->GetUitkeringParam4(e.poule), e.p4);
        EXPECT_EQ(s->GetWaarborg(e.poule), e.waarborg);
    }
    EXPECT_EQ(s->GetUitkeringsCode(5), "");
    EXPECT_EQ(s->GetUitkeringsCode(6), "bewaard") << "poules without a line keep their payout";
    // Poule numbers outside 1 to 30 give an empty code or 0 instead of reaching outside the data.
    EXPECT_EQ(s->GetUitkeringsCode(0), "");
    EXPECT_EQ(s->GetUitkeringsCode(31), "");
    EXPECT_EQ(s->GetUitkeringsSoort(-1), 0);
}

TEST_F(PoulTest, PayoutFileOfEachMode)
{
    write(kPoulUit, payoutFile());
    const QByteArray data = bytes(kPoulUit);
    s->LeesPoulUitkering();
    // Makes memory differ from the file, so that a save in a mode that must not write would show
    // in the bytes.
    s->UitkeringParam1[1] = "999";
    for (const char *groep : {"A", "N", "Z"}) {
        SCOPED_TRACE(groep);
        modus.groep = groep;
        s->SchrijfPoulUitkering();
        EXPECT_EQ(bytes(kPoulUit), data);
        EXPECT_FALSE(QFile::exists("Data/Samensp/PoulUit.cfg"));
    }

    // The mode is changed on the existing modus object, and the next save follows it without a new
    // Instellingen.
    modus.groep = "S";
    QDir().mkpath("Data/Samensp");
    s->SchrijfPoulUitkering();
    EXPECT_EQ(bytes(kPoulUit), data);
    ASSERT_TRUE(QFile::exists("Data/Samensp/PoulUit.cfg"));
    // Two header lines come first, so index 2 is P01, and column 27 is its first parameter,
    // right-aligned in six places.
    EXPECT_EQ(readLines("Data/Samensp/PoulUit.cfg").value(2).mid(27, 6), "   999");

    // Memory now holds 1, the shared file 10 and the copy of mode S 999, so the value after the
    // load tells which source was read.
    s->UitkeringParam1[1] = "1";
    s->LeesPoulUitkering();
    EXPECT_EQ(s->GetUitkeringParam1(1), "999") << "mode S reads its own copy";
}

TEST_F(PoulTest, APayoutValueThatDoesNotFitIsRefused)
{
    write(kPoulUit, payoutFile());
    const QByteArray before = bytes(kPoulUit);
    s->LeesPoulUitkering();
    s->Waarborg[29] = "1234567";
    s->UitkeringsCode[3] = "AB";
    // Two characters where one fits, and also text that looks like a QString::arg placeholder. The
    // message must show it literally, so it must not be filled in by a later arg call.
    s->UitkeringsCode[4] = "%1";
    const QString error = errorOf([&] { s->SchrijfPoulUitkering(); });
    EXPECT_TRUE(error.contains("gewaarborgde inleg van poule 29 (eurocent): \"1234567\" (ten hoogste 6 tekens)"))
        << error.toStdString();
    EXPECT_TRUE(error.contains("code van poule 3: \"AB\"")) << error.toStdString();
    EXPECT_TRUE(error.contains("code van poule 4: \"%1\" (ten hoogste 1 tekens)")) << error.toStdString();
    EXPECT_EQ(bytes(kPoulUit), before);
}

// The rules the settings dialog applies to what the user types.
TEST_F(PoulTest, TypedPayoutsAndStakes)
{
    using V = Instellingen::Uitkeringsveld;
    s->ZetUitkeringsveld(7, V::Param3, "15");
    s->ZetUitkeringsveld(7, V::Code, "x");
    EXPECT_EQ(s->GetUitkeringParam3(7), "15");
    EXPECT_EQ(s->GetUitkeringsCode(7), "x");
    EXPECT_EQ(s->ControleerUitkeringswaarde(7, V::Waarborg, "250"), "250");
    EXPECT_TRUE(msg.shown().isEmpty());
    msg.expect("Ongeldige waarde");
    // A value that is no whole number is reported, replaced by 0 in the result, and the stored
    // guaranteed stake is 0 as well.
    EXPECT_EQ(s->ControleerUitkeringswaarde(7, V::Waarborg, "2,5"), "0");
    EXPECT_EQ(s->GetWaarborg(7), "0");

    EXPECT_TRUE(s->ZetUitkeringsSoort(7, 3));
    EXPECT_EQ(s->GetUitkeringsSoort(7), 3);
    // Choosing another payout kind clears the 15 typed earlier, so parameters of one kind do not
    // carry over to the next.
    EXPECT_EQ(s->GetUitkeringParam3(7), "0");
    // Poule numbers run from 1 to 30: nothing outside them is changed.
    for (const int buiten : {0, 31}) {
        SCOPED_TRACE(buiten);
        EXPECT_FALSE(s->ZetUitkeringsSoort(buiten, 2));
        s->ZetUitkeringsveld(buiten, V::Param1, "9");
        s->ZetSerieSoort(buiten, 4);
        s->ZetSerieInlegPer(buiten, 1);
    }
    // Searches the whole container, since a write with a wrong index could land on any poule.
    // SerieSoort is indexed by poule number, so its element 0 belongs to no poule and must stay 0.
    for (const QString &w : s->UitkeringParam1)
        EXPECT_NE(w, "9");
    EXPECT_EQ(s->SerieSoort[0], 0);

    s->LeesPoulOmCfg();
    Table &p = dm->tbPoulInleg;
    dm->dsPoulNivs.setEnabled(false);
    // WijzigPouleInleg takes no level or poule: it changes the current record of tbPoulInleg, so
    // the record has to be found first.
    ASSERT_TRUE(p.findKey({2, 5}));
    EXPECT_TRUE(s->WijzigPouleInleg("Vijf", "125"));
    EXPECT_FALSE(s->WijzigPouleInleg("Vijf", "125")) << "unchanged";
    EXPECT_EQ(stake(2, 5), 125);
    // The stake call above switched the data source back on and did its own lookup, so both steps
    // are repeated before the next change.
    dm->dsPoulNivs.setEnabled(false);
    ASSERT_TRUE(p.findKey({2, 5}));
    // The result tells whether the record changed, not whether the input was valid: 125 becomes 0
    // here, so it is true.
    EXPECT_TRUE(s->WijzigPouleInleg("Vijf", "1,25"));
    EXPECT_EQ(stake(2, 5), 0) << "a stake that is no whole number";
}

} // namespace
