/*
 * Checks cutting, padding on the left and stripping of zeros. Positions count from 1; a cut
 * outside the text gives an empty string and one message, which RecordingMessages keeps for
 * comparison.
 */
#include "base/jtstring.h"

#include "recordingmessages.h"

#include <gtest/gtest.h>

namespace {

TEST(JTstring, DeelTakesAStretchInsideTheText)
{
    RecordingMessages messages;
    const JTstring t("ABCDEF");
    EXPECT_EQ(t.GetLengte(), 6);
    EXPECT_EQ(t.Deel(1, 6, messages), "ABCDEF");
    EXPECT_EQ(t.Deel(2, 3, messages), "BCD");
    EXPECT_EQ(t.Deel(6, 1, messages), "F");
    EXPECT_EQ(t.Deel(3, 0, messages), "");
    // Start 1 passes on an empty text because the end, 1 + 0 - 1 = 0, is not past its length.
    EXPECT_EQ(JTstring("").Deel(1, 0, messages), "");
}

TEST(JTstring, DeelOutsideTheTextTellsAndGivesEmpty)
{
    struct Case
    {
        const char *name;
        int start, count;
        QString message;
    };
    // The number told is the end, start + count - 1, so 5 and 3 give 7. For -1 and 10 it is 8,
    // past the six characters, and that message comes instead of the one about the start.
    const Case cases[] = {
        {"end past the text", 5, 3, "Veld valt buiten record: 7"},
        {"cell wider than the text", 1, 10, "Veld valt buiten record: 10"},
        {"start below one", 0, 2, "Ongeldige startpositie!!! "},
        {"end checked before start", -1, 10, "Veld valt buiten record: 8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages messages;
        messages.expect(c.message);
        EXPECT_EQ(JTstring("ABCDEF").Deel(c.start, c.count, messages), "");
        messages.verify();
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().first().text, c.message);
    }
}

TEST(JTstring, VulLinksAndZonderVoorloopnullen)
{
    EXPECT_EQ(JTstring("12").VulLinks(5), "   12");
    EXPECT_EQ(JTstring("123456").VulLinks(5), "123456");
    EXPECT_EQ(JTstring("12345").VulLinks(5), "12345");
    EXPECT_EQ(JTstring("0012").ZonderVoorloopnullen(), "12");
    EXPECT_EQ(JTstring("0100").ZonderVoorloopnullen(), "100");
    // Nothing is left of a text of zeros, not even a last "0".
    EXPECT_EQ(JTstring("0000").ZonderVoorloopnullen(), "");
    EXPECT_EQ(JTstring("").ZonderVoorloopnullen(), "");
    EXPECT_EQ(JTstring("0A01").ZonderVoorloopnullen(), "A01");
    EXPECT_EQ(JTstring(" 012").ZonderVoorloopnullen(), " 012");
}

} // namespace
