// The collection statement and the financial statements of a fixed flight
// of 37 participants (fly-in participants, participants without a level
// row, the levels 1, 2 and 11, names beyond ASCII and longer than their
// field, and one participant whose numbers do not fit the printed columns),
// compared byte for byte with the files in testdata/overviews/vaste_staat,
// made once by this test from the code as it stood and checked by eye (see
// the README there).
#include "overviews/totaalstaat.h"
#include "overviews/verzamelstaat.h"

#include "base/recordingpainter.h"
#include "base/textfile.h"

#include "opname.h"
#include "staatfixture.h"
#include "tabelinhoud.h"
#include "vastebestanden.h"

#include <map>

namespace {

// StaatTest sets tariffs and level names for levels 1 and 11 only, so the level 2 rows added here
// have neither of their own.
struct VasteStaat : StaatTest
{
    // Remainders of d decide every property, so each run yields the same rows. Changing a divisor
    // changes the output and no longer matches the stored files.
    void vulVasteVlucht()
    {
        TableTransaction tx{&dm->tbUDP1, &dm->tbUDP2, &dm->tbUDP3};
        DataSourceStand los({&dm->dsUDP1}, false);
        for (int d = 0; d < 36; ++d) {
            const QString lid = QStringLiteral("1234%1").arg(d, 4, 10, QLatin1Char('0'));
            const QString naam = d % 9 == 4    ? QStringLiteral("Müller-Hé %1").arg(d)
                                 : d % 11 == 5 ? QStringLiteral("Liefhebber met een lange naam %1").arg(d)
                                               : QStringLiteral("Liefhebber %1").arg(d);
            // Runs from 3 to 10 pigeons. As d % 3 is at most 2, a level 1 row below holds at least
            // one pigeon.
            const int mee = 3 + d % 8;
            deelnemer(lid, naam, mee, d % 7 == 6);
            // Participants 2, 7, 22 and 32 get no level row at all: they miss level 1 here and
            // levels 2 and 11 below.
            if (d % 5 != 2)
                niveau(lid, 1, std::max(0, mee - d % 3), d % 4,
                       {{1, d % 3}, {2, (d + 1) % 2}, {25, d % 4 == 0 ? 1 : 0}, {26, 1}, {27, d % 6 == 0 ? 1 : 0}});
            // For d = 0, 12 and 24 this gives a row with 0 pigeons that still enters poule 1 and
            // has a result list.
            if (d % 3 == 0)
                niveau(lid, 2, d % 4, 1, {{1, 1}});
            if (d % 4 == 1)
                niveau(lid, 11, d % 2 ? 2 : 0, 1, {{1, 1}});
            if (d % 2 == 0)
                klok(lid, 1);
            // Comes on top of the clock above: 6 has two clocks, 4 has one, 5 has none.
            if (d % 6 == 0)
                klok(lid, 2);
        }
        // The four digits of 1000 are one more than the three-character Mee heading of the
        // statements.
        deelnemer("12349990", "Groot", 1000);
        niveau("12349990", 1, 1000, 100, {{1, 500}});
        tx.commit();
    }
};

TEST_F(VasteStaat, CollectionAndFinancialStatementsOfAFixedFlight)
{
    vulVasteVlucht();
    std::map<QString, QByteArray> uit;

    Verzamelstaat verzamel(*ctx);
    verzamel.SetVluchtcode("A01");
    // Level 5 has no rows in this flight, so it covers a level nobody plays.
    for (const auto &[niveau, invliegers] : {std::pair{1, true}, {1, false}, {2, true}, {11, false}, {5, true}}) {
        verzamel.MaakVerzamelstaat(niveau, invliegers);
        const QString naam = QStringLiteral("verzamelstaat_%1%2").arg(niveau).arg(invliegers ? "_invl" : "");
        // Taken inside the loop, because each pass makes its statement in this same table.
        uit[naam + QStringLiteral(".rijen")] = tabelInhoud(dm->tbVerzamelstaat.filePath(), false);
        if (niveau == 1 || niveau == 5) {
            RecordingPainter rec;
            Verzamelstaat::Afdruk afdruk;
            afdruk.niveauTekst = QStringLiteral("Niveau %1").arg(niveau);
            afdruk.lijnen = invliegers;
            // A fixed date keeps the printout independent of the day the test runs.
            afdruk.vandaag = QDate(2025, 6, 20);
            ASSERT_TRUE(verzamel.DrukVerzamelstaat(rec, afdruk));
            ASSERT_EQ(rec.jobs().size(), 1);
            QStringList regels = Opname(rec.jobs()[0]);
            // Ruled lines follow the texts as page|x1,y1|x2,y2, so a shifted line shows up in the
            // comparison too.
            for (const RecordingPainter::Line &l : rec.jobs()[0].lines)
                regels << QStringLiteral("%1|%2,%3|%4,%5").arg(l.page).arg(l.x1).arg(l.y1).arg(l.x2).arg(l.y2);
            uit[naam + QStringLiteral(".afdruk")] = encodeLines(regels);
        }
    }

    TotaalStaat staat(*ctx);
    staat.SetVluchtcode("A01");
    // Names, tariffs and flight must be read before the first statement is made.
    staat.VulNiveaus();
    staat.LeesTarieven();
    staat.LeesVlucht();
    uit[QStringLiteral("staat_niveau1")] = encodeLines(staat.StaatPerNiveau(1, false));
    uit[QStringLiteral("staat_niveau11")] = encodeLines(staat.StaatPerNiveau(11, false));
    uit[QStringLiteral("staat_alle")] = encodeLines(staat.StaatAlleNiveaus());
    uit[QStringLiteral("staat_zlu")] = encodeLines(staat.StaatZLU());
    uit[QStringLiteral("stroken")] = encodeLines(TotaalStaat::StrokenOpScherm(staat.Afrekenstroken({}, {})));
    EXPECT_EQ(msg.texts(), QStringList());

    for (Table *t : dm->allTables())
        t->close();
    vergelijkMetVast(QStringLiteral("overviews/vaste_staat"), uit);
}

} // namespace
