// Herlei's part with a display, loaded as the program loads it at its first
// box or window: it makes the application itself, and so it must also give
// Qt's own texts in Dutch.
#include "calculator/herleideel.h"

#include "modaal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

HerleiDeelMakenFunctie *laadVensterdeel()
{
#ifdef _WIN32
    HMODULE module = LoadLibraryA(HERLEI_VENSTERDEEL);
    return module ? reinterpret_cast<HerleiDeelMakenFunctie *>(GetProcAddress(module, kHerleiDeelMaken)) : nullptr;
#else
    void *module = dlopen(HERLEI_VENSTERDEEL, RTLD_NOW | RTLD_LOCAL);
    return module ? reinterpret_cast<HerleiDeelMakenFunctie *>(dlsym(module, kHerleiDeelMaken)) : nullptr;
#endif
}

TEST(HerleiVensterdeel, AsksAndTitlesInDutch)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    HerleiDeelMakenFunctie *maak = laadVensterdeel();
    ASSERT_NE(maak, nullptr);
    static int argc = 1;
    static char naam[] = "Herlei";
    static char *argv[] = {naam, nullptr};
    std::unique_ptr<HerleiDeel> deel(maak(&argc, argv));
    ASSERT_NE(QCoreApplication::instance(), nullptr);

    // The input box that asks for a missing value: its buttons in Dutch,
    // and "Annuleren" cancels.
    QStringList knoppen;
    opModaal<QInputDialog>([&](QInputDialog &box) {
        QAbstractButton *annuleren = nullptr;
        for (QAbstractButton *k : box.findChildren<QAbstractButton *>()) {
            knoppen << k->text().remove(QLatin1Char('&'));
            if (knoppen.last() == QLatin1String("Annuleren"))
                annuleren = k;
        }
        if (annuleren)
            QTest::mouseClick(annuleren, Qt::LeftButton);
        else
            box.reject();
    });
    std::string antwoord;
    EXPECT_EQ(deel->meldingen().vraag("Afwijking klok", "Geef de afwijking in seconden", antwoord),
              HerleiMeldingen::Invoer::Geannuleerd);
    knoppen.sort();
    EXPECT_EQ(knoppen, (QStringList{"Annuleren", "OK"}));

    // The calculator window carries its own title.
    ASSERT_NE(deel->venster(), nullptr);
    QStringList titels;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("FrmHerlei"))
            titels << w->windowTitle();
    EXPECT_EQ(titels, QStringList{"HerleidenNeut volgens NPO 2008 - 2021 Versie 1.069"});
}

} // namespace
