/*
 * Checks how lists of lines are laid out on paper, using a painter that records each job's title,
 * pages and texts instead of printing. DrukTekstAf takes a count of large, bold heading lines and
 * fills pages of 55 lines; DrukViewerTekstAf uses a small fixed font and 70 lines a page.
 * Positions are compared as exact recorded coordinates, so a change in margin or line distance
 * fails here. The last test covers the helpers that read a number of copies and complete a file
 * name.
 */
#include "base/recordingpainter.h"
#include "base/tekstafdruk.h"

#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

QStringList genummerd(int aantal)
{
    QStringList regels;
    // Counts from 1, so the text recorded at index i reads "regel i+1" as long as no line is
    // empty.
    for (int i = 1; i <= aantal; ++i)
        regels << QString("regel %1").arg(i);
    return regels;
}

TEST(TekstAfdruk, HeadingLinesLargeThenPagesOf55)
{
    RecordingPainter rec;
    // 120 lines fill two pages of 55 and leave 10 for the third; the first 3 are heading lines.
    ASSERT_TRUE(DrukTekstAf(rec, genummerd(120), 3, "Uitslag"));
    ASSERT_EQ(rec.printedJobs().size(), 1);
    const RecordingPainter::Job &job = rec.jobs()[0];
    EXPECT_EQ(job.title, "Uitslag");
    EXPECT_EQ(job.orientation, PagePainter::Orientation::Portrait);
    EXPECT_EQ(job.pages, 3);
    EXPECT_EQ(job.textsOn(1).size(), 55);
    EXPECT_EQ(job.textsOn(2).size(), 55);
    EXPECT_EQ(job.textsOn(3).size(), 10);
    const auto &t = job.texts;
    for (int i : {0, 2}) {
        EXPECT_EQ(t[i].size, 12);
        EXPECT_TRUE(t[i].bold);
    }
    EXPECT_EQ(t[3].size, 10);
    EXPECT_FALSE(t[3].bold);
    // Line 1 at 10 + 4.5 units, line 55 at 10 + 55 * 4.5; the next page starts over.
    EXPECT_EQ(t[0].x, 100);
    EXPECT_EQ(t[0].y, 145);
    // In recorded coordinates this is 100 + 55 * 45 = 2575.
    EXPECT_EQ(t[54].y, 2575);
    EXPECT_EQ(t[55].text, "regel 56");
    EXPECT_EQ(t[55].y, 145);
    EXPECT_EQ(t[55].size, 10); // the heading lines are not repeated
    EXPECT_EQ(t[110].text, "regel 111");
    EXPECT_EQ(t[110].page, 3);
}

TEST(TekstAfdruk, WithoutHeadingLinesAllIsSmall)
{
    RecordingPainter rec;
    DrukTekstAf(rec, {"a", "", "b"}, 0, "t");
    const auto &t = rec.jobs()[0].texts;
    ASSERT_EQ(t.size(), 2); // an empty line prints nothing but takes its place
    EXPECT_EQ(t[0].size, 10);
    EXPECT_FALSE(t[0].bold);
    // "b" is the third line, at 100 + 3 * 45 = 235; had the empty line been skipped it would stand
    // at 190.
    EXPECT_EQ(t[1].y, 235);
}

TEST(TekstAfdruk, ViewerPrintsSeventyLinesAPage)
{
    RecordingPainter rec;
    // One line more than a page holds, so the last must start page 2 at the top margin again.
    ASSERT_TRUE(DrukViewerTekstAf(rec, genummerd(71)));
    const RecordingPainter::Job &job = rec.jobs()[0];
    EXPECT_EQ(job.title, "Korvel");
    EXPECT_EQ(job.pages, 2);
    EXPECT_EQ(job.texts[0].y, 50);
    EXPECT_EQ(job.texts[69].y, 50 + 69 * 40);
    const RecordingPainter::Text &laatste = job.texts[70];
    EXPECT_EQ(laatste.text, "regel 71");
    EXPECT_EQ(laatste.page, 2);
    EXPECT_EQ(laatste.x, 50);
    EXPECT_EQ(laatste.y, 50);
    EXPECT_EQ(laatste.font, "Courier New");
    EXPECT_EQ(laatste.size, 8);
}

TEST(TekstAfdruk, CopiesAndFileNames)
{
    // Text that is not wholly a number, such as "2x" or an empty one, counts as 1 copy. Zero and
    // negative numbers come back unchanged, so a caller cannot count on a result of at least 1.
    const std::pair<const char *, int> exemplaren[] = {{"3", 3}, {"1", 1},   {"drie", 1}, {"", 1},
                                                       {"0", 0}, {"-2", -2}, {"2x", 1}};
    for (const auto &[tekst, aantal] : exemplaren) {
        SCOPED_TRACE(tekst);
        EXPECT_EQ(AantalExemplaren(tekst), aantal);
    }
    // Only an ending .txt counts, in either case, and the name's own case is kept. A trailing dot
    // is not taken as the start of the extension, hence the double dot.
    const std::pair<const char *, const char *> namen[] = {{"lijst", "lijst.txt"},
                                                           {"lijst.txt", "lijst.txt"},
                                                           {"LIJST.TXT", "LIJST.TXT"},
                                                           {"lijst.txt.bak", "lijst.txt.bak.txt"},
                                                           {"lijst.", "lijst..txt"}};
    for (const auto &[naam, verwacht] : namen) {
        SCOPED_TRACE(naam);
        EXPECT_EQ(MetTxtExtensie(naam), verwacht);
    }
}

} // namespace
