#include "udp/udpcontrole.h"

#include "base/textfile.h"

#include "recordingmessages.h"
#include "udpfixture.h"

#include <gtest/gtest.h>

// The fixtures' check fields and totals were computed apart from this code.
TEST(UdpControle, FindsTheLinesAndTotalsThatDoNotMatch)
{
    RecordingMessages msg;
    EXPECT_TRUE(ControleerUdpRegels(voorbeeldDBestand(), msg).isEmpty());

    // The W-file's upper-case copy of its rest line 502 keeps the check field
    // of the original.
    const QStringList w = readLines(QStringLiteral(KORVEL_TESTDATA "/udp/WA121234.UDP"));
    EXPECT_EQ(ControleerUdpRegels(w, msg), QStringList{"Regel 13: onjuiste CRC-code"});

    // A changed pigeon line fails its check field and two totals; without a
    // closing record the totals cannot be checked.
    QStringList d = voorbeeldDBestand();
    for (QString &r : d)
        if (r.startsWith('4'))
            r[20] = QLatin1Char('9');
    QStringList fouten = ControleerUdpRegels(d, msg);
    ASSERT_EQ(fouten.size(), 3);
    EXPECT_TRUE(fouten[0].endsWith(": onjuiste CRC-code"));
    EXPECT_EQ(fouten.mid(1), (QStringList{"Controle UDP4 niet correct!", "Controlegetal inkorving niet correct!"}));
    d.removeIf([](const QString &r) { return r.startsWith('9'); });
    EXPECT_TRUE(ControleerUdpRegels(d, msg).contains("Geen sluitrecord gevonden!"));
}
