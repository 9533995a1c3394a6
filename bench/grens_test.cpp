// The run of a bench: a row prints its ratio beside its target only when its
// sides ran and its outputs were checked equal; else the failure and no ratio.
#include "grens.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTextStream>

#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace {

// One case of the table below: rondes drives a fresh bank and row the way a bench would, and
// verwacht picks which set of checks follows.
struct Geval
{
    const char *naam;
    std::function<void(Grens::Bank &, Grens::Rij &)> rondes;
    // Compared whole with what follows "row: ", so a failure text has to include its closing "; no
    // ratio".
    const char *verwacht; // in the row's line; empty for a ratio
};

// A side that succeeds at once. Its timings mean nothing, so the tests check wording and exit
// codes, not the size of a ratio.
void goed()
{}

TEST(BenchHarness, PrintsTheFailureInPlaceOfARatio)
{
    const Geval gevallen[] = {
        {"both sides ran, outputs equal",
         [](Grens::Bank &b, Grens::Rij &r) {
             for (int i = 0; i < 5; ++i) {
                 b.ronde(r, i, goed, goed);
                 b.vergelijk(r, true, QStringLiteral("-"));
             }
         },
         ""},
        {"the project throws in the third round",
         [](Grens::Bank &b, Grens::Rij &r) {
             for (int i = 0; i < 5; ++i) {
                 // Rounds 0 and 1 pass and are found equal; i = 2 throws. The good rounds before
                 // it must not earn the row a ratio.
                 if (!b.ronde(
                         r, i, [i] { Grens::eis(i != 2, QStringLiteral("MaakUDPW gave false")); }, goed))
                     break;
                 b.vergelijk(r, true, QStringLiteral("-"));
             }
         },
         "FAILURE: the project's side failed: MaakUDPW gave false; no ratio"},
        {"the limit fails in a part of its round",
         [](Grens::Bank &b, Grens::Rij &r) {
             b.deel(r, Grens::Kant::Grens, goed);
             b.deel(r, Grens::Kant::Grens, [] { throw std::runtime_error("insert: disk I/O error"); });
             // The first part succeeded and the second threw, so closing the round has to report
             // false.
             EXPECT_FALSE(b.sluit(r, Grens::Kant::Grens));
             // The project's side still runs and the outputs are called equal, yet the line must
             // keep the limit's failure.
             b.meet(r, Grens::Kant::Project, goed);
             b.vergelijk(r, true, QStringLiteral("-"));
         },
         "FAILURE: the limit's side failed: insert: disk I/O error; no ratio"},
        {"the outputs differ",
         [](Grens::Bank &b, Grens::Rij &r) {
             b.ronde(r, 0, goed, goed);
             b.vergelijk(r, false, QStringLiteral("the written files"));
             // Both sides would succeed here, but a row whose outputs differed has to refuse
             // further rounds.
             EXPECT_FALSE(b.ronde(r, 1, goed, goed));
         },
         "FAILURE: the outputs differ: the written files; no ratio"},
        {"the outputs never checked", [](Grens::Bank &b, Grens::Rij &r) { b.ronde(r, 0, goed, goed); },
         "FAILURE: the outputs were not checked; no ratio"},
        {"the limit never ran",
         [](Grens::Bank &b, Grens::Rij &r) {
             b.meet(r, Grens::Kant::Project, goed);
             b.vergelijk(r, true, QStringLiteral("-"));
         },
         "FAILURE: a side did not run; no ratio"},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        QString tekst;
        QTextStream out(&tekst);
        int code = 0;
        {
            // The inner block ends the bank's life before tekst is read, so text written by its
            // destructor would be checked too. The reference rij must not be used after it.
            Grens::Bank bank(out);
            Grens::Rij &rij = bank.rij(QStringLiteral("row"), 1.25);
            g.rondes(bank, rij);
            code = bank.einde();
        }
        const QString regel = tekst.section(QLatin1Char('\n'), 0, 0);
        // Tests the first character: "" gives the terminating zero and selects the ratio branch. A
        // null pointer would crash here.
        if (*g.verwacht) {
            EXPECT_EQ(regel, QStringLiteral("row: ") + QLatin1String(g.verwacht));
            EXPECT_FALSE(tekst.contains(QLatin1String("ratio min")));
            EXPECT_EQ(code, 1);
        } else {
            // The measured number varies from run to run, so only the fixed words around it are
            // compared.
            EXPECT_TRUE(regel.contains(QLatin1String("ratio min "))) << qPrintable(regel);
            EXPECT_TRUE(regel.contains(QLatin1String(", target 1.25: "))) << qPrintable(regel);
            EXPECT_EQ(code, 0);
        }
    }
}

TEST(BenchHarness, ARowHeldToAFixedTimePrintsItsTarget)
{
    QString tekst;
    QTextStream out(&tekst);
    Grens::Bank bank(out);
    // The bound is in seconds: 600 comes back as "600.0 s". Only the project's side is measured,
    // and the row must still pass without a limit's side.
    Grens::Rij &rij = bank.rijBinnen(QStringLiteral("open"), 600);
    for (int i = 0; i < 5; ++i) {
        bank.meet(rij, Grens::Kant::Project, goed);
        bank.vergelijk(rij, true, QStringLiteral("-"));
    }
    EXPECT_EQ(bank.einde(), 0);
    EXPECT_TRUE(tekst.startsWith(QLatin1String("open: project "))) << qPrintable(tekst);
    EXPECT_TRUE(tekst.contains(QLatin1String("target at most 600.0 s: met"))) << qPrintable(tekst);
}

// An abort inside a side's run names the row and side, prints no ratio and
// ends the bench with exit code 3.
TEST(BenchHarnessDeathTest, AnAbortedRunPrintsItsFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is matched against the child's stderr, so stdout is redirected there first. The
    // parentheses are escaped as regex characters, and the final \n$ demands that nothing follows
    // the failure line.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            QString tekst;
            QTextStream out(&tekst);
            Grens::Bank bank(out);
            Grens::Rij &rij = bank.rij(QStringLiteral("write, 200k pigeons"));
            bank.meet(rij, Grens::Kant::Grens, [] { qFatal("the limit's buffer ran out"); });
        },
        testing::ExitedWithCode(3),
        "FAILURE of write, 200k pigeons, the limit's side: the run aborted \\(abort\\): the limit's buffer ran out; "
        "no ratio\n$");
}

} // namespace
