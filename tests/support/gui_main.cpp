// The main of a dialog test program: one application object for the whole
// run, made before the first test and destroyed before the program exits,
// with Qt's Dutch texts, Dutch dates and numbers and the handling of the
// windows as the programs have them.
#include "base/nederlands.h"
#include "base/ui/vensters.h"
#include "base/vertaling.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    MaakNederlandsStandaard();
    QApplication app(argc, argv);
    LaadQtVertaling();
    Vensterbeheer vensters;
    app.installEventFilter(&vensters);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
