/*
 * Shows the about box for the fixture's club and compares its labels with the expected version,
 * club number, name and place.
 */
#include "app/ui/fminfo.h"

#include "contextfixture.h"

#include <QLabel>

namespace {

using InfoTest = ContextTest;

TEST_F(InfoTest, AboutBoxShowsVersionAndClub)
{
    TfmInfo info(hoofd);
    info.show();
    EXPECT_EQ(info.lbVersie->text(), "Versie 25.06");
    EXPECT_EQ(info.lbVernum->text(), "1234");
    EXPECT_EQ(info.lbVernaam->text(), "De Zwaluw");
    EXPECT_EQ(info.lbVerplaats->text(), "Aalten");
}

} // namespace
