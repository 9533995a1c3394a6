// Choosing a member by keys over the example club: the member picker of the
// loft lists and the member list.
#include "frame/datmod.h"
#include "loftlists/ui/fmhoklijstenonderhoud.h"
#include "masterdata/ui/fmledenbestand.h"
#include "masterdata/ui/fmledenonderhoud.h"
#include "masterdata/ui/fmlidsel.h"

#include "toetsenbord.h"
#include "voorbeeldclub.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct LedenkeuzeTest : VoorbeeldclubTest
{
    // The member number of the row a grid lights, with that row selected.
    static QString gelicht(QTableView *grid)
    {
        const QModelIndex rij = grid->currentIndex();
        if (!rij.isValid() || !grid->selectionModel()->isRowSelected(rij.row(), {}))
            return {};
        return rij.siblingAtColumn(1).data().toString();
    }
};

// "Zoeken lidnummer" (Alt+Z) from the loft lists opens on the member the
// window shows; Enter takes the member it lights, at once, after a number
// typed over the one shown, and in the list after an arrow.
TEST_F(LedenkeuzeTest, ThePickerOpensOnTheMemberShownAndEnterTakesTheOneLit)
{
    const struct
    {
        const char *toetsen;
        const char *lid;
    } gevallen[] = {{"\n", "0003"}, {"0005\n", "0005"}, {"\t\t↓\n", "0004"}};
    inVenster<TfmHoklijstenOnderhoud>("mnHoklijsten", [&](TfmHoklijstenOnderhoud &w) {
        for (const auto &g : gevallen) {
            SCOPED_TRACE(g.toetsen);
            w.edLidnum->setFocus();
            QTest::keyClick(w.edLidnum, Qt::Key_A, Qt::ControlModifier);
            typToetsen("0003");
            ASSERT_EQ(w.lbNaam->text(), "de Vries, J.");
            bool gekozen = false;
            opModaal<TfmLidSel>([&](TfmLidSel &p) {
                EXPECT_EQ(p.edLidnum->text(), "0003");
                EXPECT_EQ(gelicht(p.DBGrid1), "0003");
                typToetsen(QString::fromUtf8(g.toetsen));
                EXPECT_FALSE(p.isVisible());
                if (p.isVisible())
                    p.reject();
                gekozen = true;
            });
            // A button pressed by its key acts a moment later.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return gekozen; }));
            activeer(&w);
            EXPECT_EQ(w.edLidnum->text(), g.lid);
        }
    });
}

// A member added by keys (Alt+T, number, Tab, name, Enter) is the one the
// list lights afterwards, also once the list has the keyboard back; so is a
// member edited (Alt+E).
TEST_F(LedenkeuzeTest, TheListLightsTheMemberJustAddedOrEdited)
{
    inVenster<TfmLedenBestand>("mnLedenadministratie", [&](TfmLedenBestand &lijst) {
        ASSERT_TRUE(lijst.edLidnum->hasFocus());
        typToetsen("0002");
        ASSERT_EQ(gelicht(lijst.DBGrid1), "0002");
        const struct
        {
            char toets;
            const char *velden;
            const char *lid;
        } gevallen[] = {{'t', "0006\tKuipers, T.\n", "0006"}, {'e', "\t\tKuipers, T.J.\n", "0006"}};
        for (const auto &g : gevallen) {
            SCOPED_TRACE(g.toets);
            bool klaar = false;
            opModaal<TfmLedenOnderhoud>([&](TfmLedenOnderhoud &d) {
                typToetsen(QString::fromUtf8(g.velden));
                EXPECT_FALSE(d.isVisible());
                if (d.isVisible())
                    d.reject();
                klaar = true;
            });
            QTest::keyClick(QApplication::focusWidget(), g.toets, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return klaar; }));
            // The list gets the keyboard back, as the desktop hands it back.
            activeer(&lijst);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), lijst.edLidnum);
            EXPECT_EQ(gelicht(lijst.DBGrid1), g.lid);
            EXPECT_EQ(dm->tbLeden.str("Lidnr"), g.lid);
        }
        EXPECT_EQ(dm->tbLeden.str("Naam"), "Kuipers, T.J.");
    });
}

} // namespace
