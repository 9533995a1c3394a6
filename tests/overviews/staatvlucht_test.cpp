// The flight as the statements read it: every level row and clock goes to
// its own participant, however far apart the participants with rows lie and
// whatever characters a member number holds; a row whose participant is
// missing goes to none.
#include "overviews/totaalstaat.h"

#include "staatfixture.h"

#include <map>

namespace {

using StaatVluchtTest = StaatTest;

TEST_F(StaatVluchtTest, LevelRowsAndClocksGoToTheirOwnParticipant)
{
    {
        TableTransaction tx{&dm->tbUDP1, &dm->tbUDP2, &dm->tbUDP3};
        DataSourceStand los({&dm->dsUDP1}, false);
        for (int d = 1; d <= 12; ++d)
            deelnemer(QStringLiteral("123400%1").arg(d, 2, 10, QLatin1Char('0')), QStringLiteral("Lid %1").arg(d), 10);
        deelnemer(QStringLiteral("1234ÄÖ01"), QStringLiteral("Müller"), 10);
        // The first and the last of twelve play, the ten between do not.
        niveau("12340001", 1, 5, 0);
        niveau("12340012", 2, 7, 0);
        niveau("12340012", 14, 3, 0);
        niveau(QStringLiteral("1234ÄÖ01"), 1, 4, 0);
        niveau("12349999", 1, 9, 0); // no such participant
        klok("12340001", 1);
        klok("12340001", 2);
        klok("12340012", 1);
        for (int k = 1; k <= 3; ++k)
            klok(QStringLiteral("1234ÄÖ01"), k);
        klok("12349999", 1);
        tx.commit();
    }
    TotaalStaat staat(*ctx);
    staat.SetVluchtcode("A01");
    staat.LeesTarieven();
    staat.LeesVlucht();

    // Per participant his clocks and, per level he plays, his pigeons there.
    std::map<QString, QString> verwacht;
    for (int d = 1; d <= 12; ++d)
        verwacht[QStringLiteral("123400%1").arg(d, 2, 10, QLatin1Char('0'))] = "0 klokken";
    verwacht["12340001"] = "2 klokken, 5 op 1";
    verwacht["12340012"] = "1 klokken, 7 op 2, 3 op 14";
    verwacht[QStringLiteral("1234ÄÖ01")] = "3 klokken, 4 op 1";
    std::map<QString, QString> gelezen;
    for (const StaatDeelnemer &d : staat.Vlucht()) {
        QString s = QStringLiteral("%1 klokken").arg(d.klokken);
        for (int l = 1; l <= kStaatNiveaus; ++l)
            if (d.niveaus[std::size_t(l)].aanwezig)
                s += QStringLiteral(", %1 op %2").arg(d.niveaus[std::size_t(l)].mee).arg(l);
        gelezen[d.lidnummer] = s;
    }
    EXPECT_EQ(gelezen, verwacht);
}

} // namespace
