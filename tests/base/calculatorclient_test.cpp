/*
 * Checks the client that has requests answered by a separate calculator program, exchanging files
 * with it in the program folder. A request is a record of 115 characters and its answer repeats it
 * and adds 71 more, so 186, each record ending in CR LF. Shell scripts stand in for the
 * calculator: one answers every request properly, and others fail, hang or have their answers
 * altered with sed afterwards. The client checks the requests before it writes them, then runs the
 * program within a time limit, and checks number, width and content of the answers before it hands
 * them over. The last tests take the error texts and the method file by themselves.
 */
#include "base/calculatorclient.h"
#include "base/filenames.h"
#include "base/launcher.h"
#include "base/naastelkaar.h"
#include "base/textfile.h"

#include "standin.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

// A request with only its member filled in: a 0, the number in eight digits, then blanks up to the
// full width. For n = 2 it begins with 000000002, of which 00000002 is the member.
QString verzoek(int n)
{
    return QStringLiteral("0%1")
        .arg(n, 8, 10, QLatin1Char('0'))
        .leftJustified(CalculatorClient::kVerzoekLengte, QLatin1Char(' '));
}

struct CalculatorClientTest : ::testing::Test
{
    TempProgramFolder werkmap; // the current folder differs from the program folder
    const QString programmamap = werkmap.file("programma");
    const QString naast = werkmap.file("bin");
    Launcher launcher;
    // Takes the launcher and both folders from the members above, which therefore have to be
    // declared before it.
    CalculatorClient client{launcher, programmamap, naast};

    void SetUp() override { QDir().mkpath(programmamap); }
    QString inProgrammamap(const QString &naam) const { return QDir(programmamap).filePath(naam); }
};

TEST_F(CalculatorClientTest, WritesRequestsAndMethodRunsInProgramFolderAndReadsAnswers)
{
    maakStandIn(programmamap, "Herlei", standInBeantwoordtAlles());
    const QStringList verzoeken{verzoek(1), verzoek(2), verzoek(3)};
    const QStringList antwoorden = client.Reken(verzoeken, CalculatorClient::Methode{3, QStringLiteral("795000")});

    ASSERT_EQ(antwoorden.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(antwoorden[i], verzoeken[i] + QString(71, QLatin1Char('0')));
    // The last request too ends in CR LF.
    EXPECT_EQ(readBytes(inProgrammamap(FileNames::RekIn)), (verzoeken.join("\r\n") + "\r\n").toLatin1());
    // Method 3 writes the distance filled up with zeros to seven digits: 795000 becomes 0795000.
    EXPECT_EQ(readLines(inProgrammamap(FileNames::RekInCfg)), QStringList{"ZLU0795000"});
}

TEST_F(CalculatorClientTest, DistanceCallLeavesMethodFileAlone)
{
    maakStandIn(programmamap, "Herlei", standInBeantwoordtAlles());
    // Without a method the client must not write this file, so a line put there beforehand has to
    // survive the call.
    writeLines(inProgrammamap(FileNames::RekInCfg), {QStringLiteral("NFO18")});
    EXPECT_EQ(client.Reken({verzoek(1)}).size(), 1);
    EXPECT_EQ(readLines(inProgrammamap(FileNames::RekInCfg)), QStringList{"NFO18"});
}

TEST_F(CalculatorClientTest, FindsProgramFolderFirstThenBesideTheProgram)
{
    maakStandIn(naast, "Herlei", standInBeantwoordtAlles());
    EXPECT_EQ(client.Rekenprogramma(), QDir(naast).filePath(programmaBestand("Herlei")));
    EXPECT_EQ(client.Reken({verzoek(1)}).size(), 1);

    // The program is looked up anew at each call: a copy that appears in the program folder later
    // goes before the one already found beside the program.
    maakStandIn(programmamap, "Herlei", standInBeantwoordtAlles());
    EXPECT_EQ(client.Rekenprogramma(), QDir(programmamap).filePath(programmaBestand("Herlei")));
}

// The caller's work runs while the calculator works: this stand-in waits
// for it before it answers.
TEST_F(CalculatorClientTest, WorkOfTheCallerRunsWhileTheCalculatorWorks)
{
    // The script looks for the file up to 500 times with 0.01 second between, about five seconds.
    // If the caller's work ran only after the calculator had ended, the script would leave without
    // an answer file and the call would fail.
    maakStandIn(programmamap, "Herlei",
                QStringLiteral("i=0; while [ ! -f intussen ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done\n"
                               "[ -f intussen ] || exit 0\n") +
                    standInBeantwoordtAlles());
    int keer = 0;
    const QStringList antwoorden = client.Reken({verzoek(1)}, std::nullopt, [&]() {
        ++keer;
        writeLines(inProgrammamap("intussen"), {});
    });
    // The work is done once, however long the calculator takes.
    EXPECT_EQ(keer, 1);
    EXPECT_EQ(antwoorden.size(), 1);
}

TEST_F(CalculatorClientTest, NoRequestStartsNothing)
{
    // No calculator is put in place here, so even looking for one would end in an error; an empty
    // list has to return before that.
    EXPECT_TRUE(client.Reken({}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(inProgrammamap(FileNames::RekIn)));
}

// Each failure is an error with its own words; a stale answer file is never
// taken for the answers of this call.
TEST_F(CalculatorClientTest, FailuresAreClearErrors)
{
    // The last two cases are about widths. A record of 100 characters after a whole one does not
    // count, which leaves 1 answer. Records of 185 and 187 with their line ends take 376 bytes,
    // exactly as much as two good ones of 188, so the size of the file alone cannot tell.
    const struct
    {
        const char *naam;
        const char *script; // nullptr: no calculator at all
        bool uitvoerbaar;
        const char *tekst;
    } gevallen[] = {
        {"missing program", nullptr, true, "is niet gevonden in de programmamap"},
        {"cannot start", "exit 0", false, "kon niet worden gestart!"},
        {"no answer file, stale one removed", "exit 0", true, "het bestand ~RekUit ontbreekt"},
        {"fewer answers", "head -n 1 '~RekIn' | sed 's/\\r$//' | while IFS= read -r r; do printf '%s%071d\\r\\n' \"$r\" 0; done > '~RekUit'",
         true, "gaf 1 antwoorden op 2 verzoeken"},
        {"last record cut", "printf '%0186d\\r\\n%0100d' 0 0 > '~RekUit'", true, "gaf 1 antwoorden op 2 verzoeken"},
        {"answers of wrong widths, as long as two together", "printf '%0185d\\r\\n%0187d\\r\\n' 0 0 > '~RekUit'", true,
         "gaf 0 antwoorden op 2 verzoeken"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Removes the script of the case before, without which the case of the missing program
        // would find one.
        QFile::remove(inProgrammamap(programmaBestand("Herlei")));
        if (g.script)
            maakStandIn(programmamap, "Herlei", QString::fromUtf8(g.script), g.uitvoerbaar);
        // An answer file of an earlier call, with enough records.
        writeLines(inProgrammamap(FileNames::RekUit), {QString(186, QLatin1Char('9')), QString(186, QLatin1Char('9'))});
        try {
            client.Reken({verzoek(1), verzoek(2)});
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const CalculatorError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(g.tekst))) << e.message().toStdString();
        }
    }
}

// Many answers are looked at in parts side by side: two answers of the
// wrong widths, as long as two together, are found near the end of
// thousands, in one, two or four parts.
TEST_F(CalculatorClientTest, AnswersOfWrongWidthsAreFoundAmongThousands)
{
    QStringList verzoeken;
    for (int n = 1; n <= 10000; ++n)
        verzoeken << verzoek(n);
    // Takes the last zero from answer 9000 and adds one to answer 9001, which leaves the size of
    // the file as it was.
    maakStandIn(programmamap, "Herlei",
                standInBeantwoordtAlles() + QStringLiteral("\nsed -i '9000s/0\\r$/\\r/;9001s/\\r$/0\\r/' '~RekUit'"));
    for (const int delen : {1, 2, 4}) {
        SCOPED_TRACE(delen);
        // Fixes the number of parts for as long as it lives, so it is made anew within each round.
        const VasteDelen vast(delen);
        try {
            client.Reken(verzoeken);
            ADD_FAILURE() << "the answers were taken";
        } catch (const CalculatorError &e) {
            // The count stops at the first answer of a wrong width: 8999 come before it, and the
            // good ones after 9001 do not add to it. The number has to come out the same however
            // the work is divided.
            EXPECT_TRUE(e.message().contains("gaf 8999 antwoorden op 10000 verzoeken")) << e.message().toStdString();
        }
    }
}

// An answer is judged against the request in its place: its code must be
// one of the calculator's, and it must repeat the request's member and
// bird. The first bad answer is named and no answer is used.
TEST_F(CalculatorClientTest, AnswersThatAreNoAnswerToTheirRequestAreRefused)
{
    // The second request names a ring, as a pigeon's does.
    QStringList verzoeken{verzoek(1), verzoek(2), verzoek(3)};
    // The ring takes nine characters from position 15 on; replacing as many blanks keeps the
    // request at its full width.
    verzoeken[1].replace(15, 9, QStringLiteral("231234567"));
    // The answer code stands after the first 154 characters, hence the 154 in the sed scripts that
    // change it. The changes keep the width of the record, so that the check of the contents and
    // not that of the width has to find them. In the last case answer 2 has a bad code and answer
    // 1 another member; the error has to name answer 1, the first in order.
    const struct
    {
        const char *naam;
        const char *wijziging; // a sed script on the answers
        const char *tekst;
    } gevallen[] = {
        {"code that is no number", "2s/^\\(.\\{154\\}\\)000/\\1ab1/",
         "Antwoord 2 van het rekenprogramma heeft de onbekende antwoordcode \"ab1\""},
        {"code the calculator never gives", "3s/^\\(.\\{154\\}\\)000/\\1018/",
         "Antwoord 3 van het rekenprogramma heeft de onbekende antwoordcode \"018\""},
        {"code beyond the table", "2s/^\\(.\\{154\\}\\)000/\\1038/", "antwoordcode \"038\""},
        {"another member's answer", "2s/^000000002/000000007/",
         "Antwoord 2 van het rekenprogramma hoort niet bij verzoek 2: het antwoord noemt lid \"00000007\", getekende "},
        {"another ring", "2s/231234567/231234568/",
         "ring \"231234568\", het verzoek lid \"00000002\", getekende \"   \", vak \"   \", ring \"231234567\""},
        {"the first of two bad answers", "2s/^\\(.\\{154\\}\\)000/\\1ab1/;1s/^00/09/",
         "Antwoord 1 van het rekenprogramma hoort niet bij verzoek 1"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        maakStandIn(programmamap, "Herlei",
                    standInBeantwoordtAlles() +
                        QStringLiteral("\nsed -i '%1' '~RekUit'").arg(QString::fromUtf8(g.wijziging)));
        try {
            client.Reken(verzoeken);
            ADD_FAILURE() << "the answers were taken";
        } catch (const CalculatorError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(g.tekst))) << e.message().toStdString();
            // The message stays on one line, with one bad answer named and not a list of them.
            EXPECT_FALSE(e.message().contains(QLatin1Char('\n')));
        }
    }
}

TEST(CalculatorClient, AnswerCodesOfTheCalculatorsTable)
{
    // A code is exactly three digits and has to be in the table, which has gaps: 007 and 010 are
    // in it, 008 and 009 are not. " 00" and "-01" have the right length but are not all digits, so
    // converting to a number first would not be enough.
    const struct
    {
        const char *code;
        bool goed;
    } gevallen[] = {{"000", true},  {"005", true},  {"007", true},  {"010", true},  {"015", true},  {"016", true},
                    {"017", true},  {"019", true},  {"028", true},  {"037", true},  {"001", false}, {"004", false},
                    {"008", false}, {"009", false}, {"018", false}, {"038", false}, {"099", false}, {"00", false},
                    {" 00", false}, {"-01", false}, {"0a0", false}};
    for (const auto &g : gevallen)
        EXPECT_EQ(CalculatorClient::IsAntwoordcode(QString::fromLatin1(g.code)), g.goed) << g.code;
}

// A calculator that hangs is ended at its time limit, by its process id,
// and the call fails with a Dutch message; without the limit this stand-in
// would leave no answer file after ten minutes.
TEST_F(CalculatorClientTest, AHangingCalculatorIsEndedAtItsTimeLimit)
{
    maakStandIn(programmamap, "Herlei", standInHangt());
    client.SetTijdslimiet(std::chrono::milliseconds(1000), std::chrono::milliseconds(0));
    try {
        client.Reken({verzoek(1)});
        ADD_FAILURE() << "no error";
    } catch (const CalculatorError &e) {
        EXPECT_TRUE(
            e.message().contains("nog geen antwoord op 1 verzoeken en is gestopt; de berekening is afgebroken."))
            << e.message().toStdString();
    }
    const QStringList pid = readLines(inProgrammamap("pid"));
    // The script notes its own process id in the program folder; without that line there would be
    // no process to ask after below.
    ASSERT_EQ(pid.size(), 1);
    // Signal 0 sends nothing and only asks whether the process exists. A child that has ended but
    // was not waited for still exists in this sense, so the client must have collected it as well
    // as stopped it.
    EXPECT_NE(::kill(pid_t(pid.first().toLongLong()), 0), 0);
    EXPECT_FALSE(QFileInfo::exists(inProgrammamap(FileNames::RekUit)));
}

// The default limit is generous and grows with the work.
TEST_F(CalculatorClientTest, TheTimeLimitGrowsWithTheRequests)
{
    EXPECT_GE(client.Tijdslimiet(1), std::chrono::seconds(30));
    // Subtracting the limit for no requests leaves the part that grows: at least 100 seconds for
    // 100000 requests, or a millisecond each.
    EXPECT_GE(client.Tijdslimiet(100000) - client.Tijdslimiet(0), std::chrono::seconds(100000 / 1000));
}

TEST_F(CalculatorClientTest, RequestOfWrongWidthIsRefusedBeforeAnythingRuns)
{
    maakStandIn(programmamap, "Herlei", standInBeantwoordtAlles());
    // One request too short refuses the whole call, the good one before it included, and the
    // request file is not written.
    EXPECT_THROW(client.Reken({verzoek(1), verzoek(2).left(114)}), KorvelError);
    EXPECT_FALSE(QFileInfo::exists(inProgrammamap(FileNames::RekIn)));
    // The same for requests given as the file's bytes: a record cut short,
    // or fewer records than named.
    const QByteArray goed = (verzoek(1) + "\r\n").toLatin1();
    // In the last case the records are 116 and 118 bytes with their line ends, together the 234 of
    // two good ones, so each record has to be measured by itself.
    const struct
    {
        const char *naam;
        QByteArray bytes;
        qsizetype aantal;
        const char *tekst;
    } gevallen[] = {{"a short record", goed + (verzoek(2).left(114) + "\r\n").toLatin1(), 2,
                     "Een verzoek aan het rekenprogramma is 114 tekens lang in plaats van 115:"},
                    {"a record missing", goed, 2, "Er zijn 1 verzoeken aan het rekenprogramma in plaats van 2."},
                    {"a short record and a long one, as long as two together",
                     (verzoek(2).left(114) + "\r\n" + verzoek(1) + "x\r\n").toLatin1(), 2,
                     "Een verzoek aan het rekenprogramma is 114 tekens lang in plaats van 115:"}};
    // Looked at in one, two or four parts: also in parts without a record.
    for (const int delen : {1, 2, 4}) {
        const VasteDelen vast(delen);
        for (const auto &g : gevallen) {
            SCOPED_TRACE(std::string(g.naam) + " in " + std::to_string(delen) + " parts");
            try {
                client.RekenBytes(g.bytes, g.aantal);
                // A calculator does stand ready, so requests that slipped through would be
                // answered and end up here.
                ADD_FAILURE() << "the requests were taken";
            } catch (const CalculatorError &) {
                ADD_FAILURE() << "not refused as a request";
            } catch (const KorvelError &e) {
                EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(g.tekst))) << e.message().toStdString();
            }
            EXPECT_FALSE(QFileInfo::exists(inProgrammamap(FileNames::RekIn)));
        }
    }
    // After the refusals the same client still works. The same request may occur twice, and an
    // answer is given as its bytes without the line end.
    const CalculatorClient::Antwoorden antwoorden = client.RekenBytes(goed + goed, 2);
    ASSERT_EQ(antwoorden.size(), 2);
    EXPECT_EQ(antwoorden.at(1), (verzoek(1) + QString(71, QLatin1Char('0'))).toLatin1());
}

TEST(RekenFoutTekst, TextsKeepTheirBlanksAndEmptySlotsAreEmpty)
{
    // A code without a text gives an empty one, whether it is a gap within the table, as 4, or
    // lies outside it, as 38 and -1. The texts are compared with their blanks, two at the end for
    // 19 and 24.
    const struct
    {
        int code;
        const char *tekst;
    } gevallen[] = {
        {0, ""},
        {4, ""},
        {5, " ongeldige kloktijd "},
        {7, " ongeldige afslagtijdtijd "},
        {17, " er zijn meer dan 7 dagen tussen lossingsdag en constateringsdag "},
        {19, " Ongeldige losdatum  "},
        {24, " Ongeldige Latitude losplaats  "},
        {37, " Fout in Longitude losplaats: minuten of seconden groter dan 59 "},
        {38, ""},
        {39, ""},
        {40, ""},
        {-1, ""},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(RekenFoutTekst(g.code), QString::fromUtf8(g.tekst)) << g.code;
}

TEST(SchrijfRekIn, WritesOneLineWithCrLf)
{
    TempProgramFolder folder;
    // Only kind 3 uses the distance, filled up to at least seven digits but never cut: an empty
    // one becomes 0000000 and nine digits stay nine. Kind 0 gets a distance here too, which must
    // not appear in the file.
    struct Case
    {
        const char *name;
        int kind;
        QString distance;
        QByteArray content;
    };
    const Case cases[] = {
        {"morning release", 1, "", "OL\r\n"},
        {"afternoon release", 2, "", "ML\r\n"},
        {"ZLU", 3, "910000", "ZLU0910000\r\n"},
        {"ZLU empty distance", 3, "", "ZLU0000000\r\n"},
        {"ZLU long distance stays whole", 3, "123456789", "ZLU123456789\r\n"},
        {"no overnight stay", 0, "910000", "NVT\r\n"},
        {"unknown kind", 7, "", "NVT\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorClient::SchrijfRekIn(c.kind, c.distance); // the current folder is the program folder
        // All cases write the same file, so comparing the whole content also shows that each call
        // replaces it and does not add to it.
        EXPECT_EQ(readBytes(folder.file("RekIn.cfg")), c.content);
    }
}

TEST(SchrijfRekIn, InAGivenFolderAndFailure)
{
    TempProgramFolder folder;
    QDir(folder.path()).mkdir("sub");
    CalculatorClient::SchrijfRekIn(2, "", folder.file("sub"));
    EXPECT_EQ(readBytes(folder.file("sub/RekIn.cfg")), QByteArray("ML\r\n"));
    // With a folder given, nothing is written to the current one.
    EXPECT_FALSE(QFileInfo::exists(folder.file("RekIn.cfg")));
    // A folder that is not there is an error; it is not created on the way.
    EXPECT_THROW(CalculatorClient::SchrijfRekIn(1, "", folder.file("ontbreekt/dieper")), FileError);
}

} // namespace
