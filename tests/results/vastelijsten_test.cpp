// The lists of the result window on the fixed flight of vastevlucht.h,
// computed as the standard result and as the arrival list (every clocked
// bird): the report list in its five layouts and for a division, the
// teletext and newspaper lists with the work tables they fill, and the
// loft-list check against a register that lacks some of the flight's rings.
// Every output is compared byte for byte (Windows-1252, CR LF) with the
// files in testdata/results/vast_lijsten, made once by this test from the
// code as it stood and checked by eye (see the README there).
#include "vastevlucht.h"

#include "results/hoklijstcontrole.h"
#include "results/krant.h"
#include "results/meldingslijst.h"
#include "results/teletekst.h"
#include "results/uitslaglijst.h"

#include "tabelinhoud.h"
#include "vastebestanden.h"

#include <map>

namespace {

struct VasteLijsten : VasteVlucht
{
    std::map<QString, QByteArray> uit;

    // The register: every ring of the flight but fancier 3's; fancier 5's
    // second ring only with a prefix, fancier 8's fourth of another year,
    // and rings that did not fly.
    void vulRegister()
    {
        Table &h = dm->tbHoklijsten;
        TableTransaction tx{&h};
        for (int d = 0; d < kDeelnemers; ++d) {
            if (d == 3)
                continue;
            for (int g = 1; g <= kDuiven + 2; ++g) {
                h.insert();
                h.setValue("Vernr", "1234");
                h.setValue("Lidnr", lidnummer(d).mid(4));
                h.setValue("RingJaar", d == 8 && g == 4 ? "23" : "24");
                h.setValue("RingVoorloop", d == 5 && g == 2 ? "B" : "");
                h.setValue("RingNummer", QStringLiteral("%1").arg(d * 100 + g, 7, 10, QLatin1Char('0')));
                h.post();
            }
        }
        tx.commit();
    }

    void lijsten(const QString &soort, UitslagBerekening &b)
    {
        const UitslagLijstInvoer kop = UitslagLijst::Kop(*ctx, b);
        Meldingslijst melding(*dm);
        QStringList meldingen;
        const auto meld = [&](int layout, MeldingenVoor voor, const QString &nummer, const QString &extra) {
            meldingen << QStringLiteral("== layout %1, voor %2 %3").arg(layout).arg(int(voor)).arg(nummer);
            meldingen << melding.Maak(kop, layout, voor, nummer, QStringLiteral("Data"), extra);
        };
        for (int layout = 0; layout <= 4; ++layout)
            meld(layout, MeldingenVoor::Allen, QString(), layout == 1 ? QStringLiteral("Data/QXTXA01") : QString());
        meld(1, MeldingenVoor::Afdeling, QStringLiteral("01"), QString());
        meld(3, MeldingenVoor::Sector, QStringLiteral("03"), QString());
        meld(4, MeldingenVoor::Rayon, QStringLiteral("07"), QString());
        meld(1, MeldingenVoor::Afdeling, QStringLiteral("02"), QString());
        uit[soort + QStringLiteral("/meldingslijst")] = encodeLines(meldingen);

        uit[soort + QStringLiteral("/teletekst")] = encodeLines(MaakTeletekstUitslag(*dm, kop));
        for (Table *t : {&dm->tbKrantLeden, &dm->tbKrantPlaatsen})
            uit[soort + QStringLiteral("/") + t->fileName() + QStringLiteral(".rijen")] = tabelInhoud(t->filePath(),
                                                                                                      false);
        uit[soort + QStringLiteral("/krant")] = encodeLines(MaakKrantUitslag(*ctx, kop, QString()).regels);
        uit[soort + QStringLiteral("/hoklijstcontrole")] = encodeLines(ControleerHoklijst(*dm));
    }
};

TEST_F(VasteLijsten, ListsOfTheStandardResultAndTheArrivalList)
{
    schrijfVlucht();
    writeLines(QStringLiteral("Data/VerAfd.cfg"), {QStringLiteral("1234 01")});
    writeLines(QStringLiteral("Data/AfdSec.cfg"), {QStringLiteral("01 03")});
    writeLines(QStringLiteral("Data/VerRay.cfg"), {QStringLiteral("1234 07")});
    writeLines(QStringLiteral("Data/QXTXA01"), {QStringLiteral("Extra tekst onder de lijst"), QStringLiteral("é")});
    vulRegister();
    inst->edKranteUitslagMax = QStringLiteral("12");

    UitslagBerekening b(*ctx);
    bereken(b);
    lijsten(QStringLiteral("uitslag"), b);

    inst->rgUitslagDuifSelectie = 1;
    UitslagBerekening alle(*ctx);
    bereken(alle);
    lijsten(QStringLiteral("meldingen"), alle);

    for (Table *t : dm->allTables())
        t->close();
    vergelijkMetVast(QStringLiteral("results/vast_lijsten"), uit);
}

} // namespace
