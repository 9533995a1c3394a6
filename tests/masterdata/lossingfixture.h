#pragma once

#include "base/gebruikersinstellingen.h"
#include "base/launcher.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"

#include "recordingmessages.h"
#include "tempfolder.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// A program folder with empty release and release-site tables in "Data",
// open, and the shared objects of a run over it. The user's settings store
// lies in the folder too, so a test starts without a remembered flight.
struct LossingTest : ::testing::Test
{
    TempProgramFolder folder;
    RecordingMessages msg;
    Hoofd hoofd;
    HoofdModus modus{hoofd};
    std::unique_ptr<TDM> dm;
    std::unique_ptr<Instellingen> inst;
    Launcher launcher;
    std::unique_ptr<AppContext> ctx;

    void SetUp() override
    {
        ZetInstellingenmap(folder.file("instellingen"));
        QDir().mkpath("Data");
        dm = std::make_unique<TDM>(msg);
        inst = std::make_unique<Instellingen>(*dm, msg, modus);
        ctx = std::make_unique<AppContext>(AppContext{msg, *dm, hoofd, *inst, launcher});
        for (Table *t : {&dm->tbLosplaatsen, &dm->tbLossingen}) {
            t->create();
            t->open();
        }
    }

    void losplaats(const QString &naam, const QString &latitude = "5023124", const QString &longitude = "0345001",
                   const QString &plusMin = "-")
    {
        Table &t = dm->tbLosplaatsen;
        t.insert();
        t["Losplaats"].setAsString(naam);
        t["Latitude"].setAsString(latitude);
        t["Longitude"].setAsString(longitude);
        t["LongitudePlusMin"].setAsString(plusMin);
        t.post();
    }

    void lossing(const QString &code, const QString &losplaats = "Quievrain", const QString &dag = "15",
                 const QString &maand = "06", const QString &jaar = "2024")
    {
        Table &t = dm->tbLossingen;
        t.insert();
        t["Vluchtcode"].setAsString(code);
        t["Losplaats"].setAsString(losplaats);
        t["LosDag"].setAsString(dag);
        t["LosMaand"].setAsString(maand);
        t["LosJaar"].setAsString(jaar);
        t.post();
    }

    QStringList codes()
    {
        QStringList out;
        Table &t = dm->tbLossingen;
        for (t.first(); !t.eof(); t.next())
            out << t.str("Vluchtcode");
        return out;
    }
};

// A dialog shown and made the active window, so that fields take the focus.
inline void maakActief(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Types into a field as the user does: the focus first, so that leaving it
// later runs its check, and what was there replaced.
inline void typIn(QWidget *veld, const QString &tekst)
{
    veld->setFocus();
    QApplication::processEvents();
    if (auto *edit = qobject_cast<QLineEdit *>(veld))
        edit->selectAll();
    QTest::keyClicks(veld, tekst);
    QApplication::processEvents();
}
