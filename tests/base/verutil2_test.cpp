/*
 * Checks the helpers that read numbers, pad and cut column texts, take file names apart, work out
 * years and check coordinates, by running tables of inputs against fixed results. Much of what the
 * tables pin down is the answer to bad input, which differs per helper: zero, an empty text, no
 * value, a KorvelError or a message to the user. The tests hand nothing to one another and may run
 * in any order. Two reach beyond their own variables: one switches the numeric locale of the
 * process and puts it back, the other changes permissions on a file in a temporary folder.
 */
#include "base/cijfers.h"
#include "base/errors.h"
#include "base/textfile.h"
#include "base/verutil2.h"

#include "recordingmessages.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>

namespace {

// Fill text for the padding helpers that take their filler as an argument; the tables also pass
// "0" in its place.
const QString kBlank = QStringLiteral(" ");

// An empty text is not numeric, and signs, blanks and commas are refused. The 33-digit row shows
// that the answer says nothing about range: a text can pass here and still be too large for
// TekstNaarGetal.
TEST(Verutil2, IsNumeriekWantsDigitsOnly)
{
    struct Case
    {
        // Goes to SCOPED_TRACE, so that a failed comparison names its row; it has no influence on
        // the outcome.
        const char *name;
        QString text;
        bool numeric;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"zero", "0", true},
        {"long digits", "000123456789012345678901234567890", true},
        {"leading blank", " 1", false},
        {"trailing letter", "12a", false},
        {"sign", "-5", false},
        {"decimal comma", "1,5", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_EQ carries on after a failure, so one run reports every wrong row instead of
        // stopping at the first.
        EXPECT_EQ(IsNumeriek(c.text), c.numeric);
    }
}

// Text that is not purely digits after its leading blanks gives 0 without an error, even "42 "
// with one blank behind it. A caller therefore cannot tell a refused text from a real zero;
// StriktGetal makes that distinction.
TEST(Verutil2, TekstNaarGetalDropsOnlyLeadingBlanks)
{
    struct Case
    {
        const char *name;
        QString text;
        int value;
    };
    // The last two rows mark the limits: 2147483647 is the largest int, and sixteen characters are
    // fine as long as the value, here 12, fits.
    const Case cases[] = {
        {"leading blanks", "  42", 42},
        {"trailing blank", "42 ", 0},
        {"blank inside", "4 2", 0},
        {"empty", "", 0},
        {"only blanks", "   ", 0},
        {"plus sign", "+1", 0},
        {"minus sign", "-5", 0},
        {"leading zeros", "007", 7},
        {"largest", "2147483647", 2147483647},
        {"many zeros before", "0000000000000012", 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TekstNaarGetal(c.text), c.value);
    }
}

// Digits that do not fit an int are treated differently from text that is no number: "4 2" quietly
// gives 0, but 2147483648, one above the largest int, throws.
TEST(Verutil2, DigitsBeyondThirtyTwoBitsAreAConversionError)
{
    EXPECT_THROW(TekstNaarGetal("2147483648"), KorvelError);
    EXPECT_THROW(TekstNaarGetal(" 99999999999"), KorvelError);
    // This helper returns a text, yet digits too large for an int are refused here as well.
    EXPECT_THROW(ZonderVoorloopnullen("99999999999"), KorvelError);
    // EXPECT_THROW discards the exception, so the call is repeated to look at its message. That
    // the call throws at all is already demanded above; this block adds that the message quotes
    // the offending text.
    try {
        TekstNaarGetal("2147483648");
    } catch (const KorvelError &e) {
        EXPECT_TRUE(e.message().contains("2147483648"));
    }
}

// The accepted order is blanks, at most one sign, then at least one digit up to the end of the
// text. All else gives no value, overflow included, where TekstNaarGetal would return 0 or throw.
TEST(Verutil2, StriktGetalAllowsBlanksAndSignBeforeTheDigitsOnly)
{
    struct Case
    {
        const char *name;
        QString text;
        // std::nullopt stands for a refused text, which keeps it apart from a valid 0.
        std::optional<int> value;
    };
    // The limits are not symmetrical: -2147483648 is accepted while 2147483648 is not, so the sign
    // has to count in the range check. The characters / and : are the direct neighbours of 0 and 9
    // in the character table and catch a comparison that is off by one. U+0663 is a digit
    // according to Unicode, so a test with QChar::isDigit would let it through.
    const Case cases[] = {
        {"plain", "12", 12},
        {"leading blanks", "  7", 7},
        {"signs", "-3", -3},
        {"plus", "+3", 3},
        {"trailing blank", "3 ", std::nullopt},
        {"empty", "", std::nullopt},
        {"sign alone", "-", std::nullopt},
        {"letter", "1a", std::nullopt},
        {"smallest", "-2147483648", std::numeric_limits<int>::min()},
        {"too large", "2147483648", std::nullopt},
        {"too small", "-2147483649", std::nullopt},
        {"too large, then a letter", "99999999999x", std::nullopt},
        {"many leading zeros", "000000000000000000000012", 12},
        {"blank after the sign", "- 3", std::nullopt},
        {"two signs", "+-3", std::nullopt},
        {"a digit of another script", QStringLiteral("1\u0663"), std::nullopt},
        {"a character just below the digits", "1/", std::nullopt},
        {"a character just above the digits", "1:", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StriktGetal(c.text), c.value);
    }
}

TEST(Verutil2, DecimalTextsTakeTheDutchCommaWhateverTheProcessLocale)
{
    // A process locale with a decimal comma must not change the reading.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = previous ? previous : "C";
    // If the system does not have this locale, setlocale returns null and leaves the current one
    // in force; the rows below then run under that one.
    std::setlocale(LC_NUMERIC, "nl_NL.UTF-8");

    struct Case
    {
        const char *name;
        QString text;
        double value;
    };
    // An empty text reads as 0.0, and both comma and point serve as the decimal sign. Blanks are
    // allowed on both sides here, whereas the integer readers accept them only in front.
    const Case cases[] = {
        {"empty", "", 0.0},
        {"comma", "12,345", 12.345},
        {"point", "12.5", 12.5},
        {"blanks around, as in fixed columns", "  234,567 ", 234.567},
        {"negative", "-0,5", -0.5},
        {"leading comma", ",25", 0.25},
        {"exponent", "1,5E3", 1500.0},
        {"whole", "42", 42.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(TekstNaarDouble(c.text), c.value);
    }
    // Compared exactly: the result must be the float nearest to 0.1. Widened to double, that float
    // is about 0.1000000015, which is why the next line expects a difference from the double 0.1.
    EXPECT_EQ(TekstNaarFloat("0,1"), 0.1f);
    EXPECT_NE(double(TekstNaarFloat("0,1")), 0.1); // rounded to single precision

    // The locale belongs to the whole process, so later tests would inherit the Dutch one without
    // this. A failed EXPECT does not return from the test, so the line is still reached after a
    // wrong row.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Texts with few digits are read without a full conversion: each must give
// the very double (sign of zero included) that QString::toDouble gives.
TEST(Verutil2, DecimalTextsGiveTheSameDoubleAsAFullConversion)
{
    const auto volledig = [](QString tekst) {
        tekst = tekst.trimmed();
        tekst.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = tekst.toDouble(&ok);
        EXPECT_TRUE(ok);
        return v;
    };
    const auto vergelijk = [&](const QString &tekst) {
        SCOPED_TRACE(tekst.toStdString());
        // Compares bit patterns, because == calls 0.0 and -0.0 equal and would hide a lost sign in
        // "-0,0".
        EXPECT_EQ(std::bit_cast<quint64>(TekstNaarDouble(tekst)), std::bit_cast<quint64>(volledig(tekst)));
    };
    // The long integers lie around the limits of exact arithmetic. A double holds every integer up
    // to 2^53 = 9007199254740992; the next one, ending in 993, cannot be held and rounds back to
    // 992. 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer can hold, so
    // digits gathered in such an integer would wrap to 0.
    for (const char *tekst : {"0",
                              "-0",
                              "-0,0",
                              "+0,000",
                              "0,1",
                              "0.3",
                              "-0,7",
                              "1,1",
                              "2,675",
                              "9,995",
                              "123,456",
                              "00012,50",
                              "5,",
                              ",5",
                              "-,5",
                              "+7",
                              " 42,125 ",
                              "4503599627370495",
                              "9007199254740991",
                              "9007199254740992",
                              "9007199254740993",
                              "90071992547409,93",
                              "0,1234567890123456",
                              "0,0000000000000000000001",
                              "0,00000000000000000000001",
                              "1,00000000000000000000000",
                              "123456789,123456",
                              "1799,9999999999999",
                              "0,30000000000000004",
                              "18446744073709551616",
                              "1,5E3"})
        vergelijk(QString::fromLatin1(tekst));

    // Many values as the program's files hold them: up to 17 digits, a
    // comma or a point anywhere, a sign now and then.
    quint64 x = 88172645463325252ULL;
    // A xorshift generator that advances x on each call. The fixed start value gives the same
    // texts in every run, so a failure can be repeated. The state must not start at zero, since
    // shifting and xoring zero yields zero for ever.
    const auto volgende = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    for (int n = 0; n < 50000; ++n) {
        // Gives 1 to 17 digits; with at least one digit the text remains a number wherever the
        // separator lands.
        const int cijfers = 1 + int(volgende() % 17);
        QString tekst;
        for (int i = 0; i < cijfers; ++i)
            tekst += QLatin1Char(char('0' + volgende() % 10));
        // Runs from 0 to cijfers + 1, and the highest value means no separator. With three digits,
        // 0 gives ",123", 3 gives "123," and 4 leaves "123".
        const int plaats = int(volgende() % (cijfers + 2));
        if (plaats <= cijfers)
            tekst.insert(plaats, volgende() % 2 ? QLatin1Char(',') : QLatin1Char('.'));
        // The sign comes last, so that plaats counts in digits alone and the separator cannot land
        // before the minus. About one text in four gets a sign.
        if (volgende() % 4 == 0)
            tekst.prepend(QLatin1Char('-'));
        vergelijk(tekst);
        // Stops at the first difference rather than reporting thousands. HasFailure looks at the
        // whole test, so a failure in the fixed list above also ends this loop after one round.
        if (HasFailure())
            break;
    }
}

// A single blank is an error here although the empty text reads as 0.0. Thousands separators are
// not understood: with its comma turned into a point, "1.234,5" has two points.
TEST(Verutil2, TextThatIsNoNumberIsAConversionError)
{
    for (const QString &text : {QStringLiteral("abc"), QStringLiteral("1.234,5"), QStringLiteral("1,2,3"),
                                QStringLiteral(" "), QStringLiteral(","), QStringLiteral("12a"), QStringLiteral("1e")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_THROW(TekstNaarDouble(text), KorvelError);
        EXPECT_THROW(TekstNaarFloat(text), KorvelError);
    }
    // A valid double, but far above the largest float of about 3.4e38, so the narrowing is refused
    // instead of giving infinity.
    EXPECT_THROW(TekstNaarFloat("1e300"), KorvelError);
}

// Two ways to lose leading zeros. The first group replaces them with blanks and keeps the length,
// so columns stay aligned; a leading blank ends the search, which leaves " 010" as it is.
TEST(Verutil2, LeadingZeros)
{
    EXPECT_EQ(VoorloopnullenWeg("00120"), "  120");
    EXPECT_EQ(VoorloopnullenWeg("0000"), "    ");
    EXPECT_EQ(VoorloopnullenWeg("1000"), "1000");
    EXPECT_EQ(VoorloopnullenWeg(" 010"), " 010");
    EXPECT_EQ(VoorloopnullenWeg(""), "");

    // This form shortens the text instead. Zero vanishes altogether, "000" becoming an empty text,
    // and a text with anything but digits comes back unchanged.
    EXPECT_EQ(ZonderVoorloopnullen("007"), "7");
    EXPECT_EQ(ZonderVoorloopnullen("0"), "");
    EXPECT_EQ(ZonderVoorloopnullen("000"), "");
    EXPECT_EQ(ZonderVoorloopnullen("0100"), "100");
    EXPECT_EQ(ZonderVoorloopnullen("A01"), "A01");
    EXPECT_EQ(ZonderVoorloopnullen(" 01"), " 01");
    EXPECT_EQ(ZonderVoorloopnullen(""), "");
}

// The width applies to the added text and not to the prefix: VulRechts with "X", "AB" and 4 gives
// X plus four characters, five in all. A width of zero or less adds nothing.
TEST(Verutil2, FillingCutsOnTheRightAndFillsToTheWidth)
{
    struct Case
    {
        const char *name;
        QString got;
        QString expected;
    };
    // Filling on the left still cuts on the right: "12345" in three places becomes "123", so a
    // number that is too wide loses its last digits and not its first.
    const Case cases[] = {
        {"VulRechts pads", VulRechts("X", "AB", 4, kBlank), "XAB  "},
        {"VulRechts cuts", VulRechts("X", "ABCDEF", 4, kBlank), "XABCD"},
        {"VulRechts width 0", VulRechts("X", "AB", 0, kBlank), "X"},
        {"VulRechts negative width", VulRechts("X", "AB", -3, kBlank), "X"},
        {"VulLinks zeros", VulLinks("", "7", 3, "0"), "007"},
        {"VulLinks prefix", VulLinks("P", "12", 4, kBlank), "P  12"},
        {"VulLinks cuts on the right", VulLinks("", "12345", 3, "0"), "123"},
        {"VulLinksAan cuts", VulLinksAan("12345", 3, "0"), "123"},
        {"VulLinksAan pads", VulLinksAan("5", 3, kBlank), "  5"},
        {"VulLinksAan width 0", VulLinksAan("5", 0, kBlank), ""},
        {"exact width", VulRechts("", "ABC", 3, kBlank), "ABC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(Verutil2, WidthHelpersPadCutOrKeepTheText)
{
    // Widths count characters. A helper that counted UTF-8 bytes would put one blank too few
    // behind this letter.
    const QString e = QStringLiteral("\u00e9"); // one character, two bytes in UTF-8
    // VoegAantalOfLeegToe takes a number instead of a text, so it does not fit the function
    // pointer used by voeg below and is run separately.
    QString aangevuld = QStringLiteral("N");
    VoegAantalOfLeegToe(aangevuld, 7, 3);
    QString leegAangevuld = QStringLiteral("N");
    VoegAantalOfLeegToe(leegAangevuld, 0, 3);
    // The in-place forms append to a line that already holds "N".
    const auto voeg = [](void (*f)(QString &, QStringView, int), const QString &tekst, int breedte) {
        // The N must survive in front, and the width must count from behind it: "AB" in four
        // places gives "NAB  ", five characters.
        QString regel = QStringLiteral("N");
        f(regel, tekst, breedte);
        return regel;
    };
    struct Case
    {
        const char *name;
        QString got;
        QString expected;
    };
    // The Aan forms cut a text that is too long; the Ongeknipt forms let it run on, which shifts
    // whatever follows on the line. AantalOfLeeg prints zero as blanks and also keeps wide numbers
    // whole. A RecordVeld counts from 1: position 3 with length 2 takes "CD" from "ABCDEFG", and a
    // field beyond the line gives an empty text. RechtsGetrimd also removes tabs and line ends,
    // while ZonderSlotspaties stops at a tab. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"VulRechtsAan shorter", VulRechtsAan("AB", 4), "AB  "},
        {"VulRechtsAan equal", VulRechtsAan("ABCD", 4), "ABCD"},
        {"VulRechtsAan longer keeps the start", VulRechtsAan("ABCDEF", 4), "ABCD"},
        {"VulRechtsAan empty", VulRechtsAan("", 3), "   "},
        {"VulRechtsAan accent", VulRechtsAan(e + e, 3), e + e + " "},
        {"VulLinksAan shorter", VulLinksAan("AB", 4), "  AB"},
        {"VulLinksAan equal", VulLinksAan("ABCD", 4), "ABCD"},
        {"VulLinksAan longer keeps the start", VulLinksAan("ABCDEF", 4), "ABCD"},
        {"VulLinksAan empty", VulLinksAan("", 3), "   "},
        {"VulLinksAan accent", VulLinksAan(e, 3), "  " + e},
        {"LinksUitgelijndOngeknipt shorter", LinksUitgelijndOngeknipt("AB", 4), "AB  "},
        {"LinksUitgelijndOngeknipt equal", LinksUitgelijndOngeknipt("ABCD", 4), "ABCD"},
        {"LinksUitgelijndOngeknipt longer stays whole", LinksUitgelijndOngeknipt("ABCDEF", 4), "ABCDEF"},
        {"LinksUitgelijndOngeknipt empty", LinksUitgelijndOngeknipt("", 3), "   "},
        {"LinksUitgelijndOngeknipt accent", LinksUitgelijndOngeknipt(e, 3), e + "  "},
        {"LinksUitgelijndOngeknipt width 0", LinksUitgelijndOngeknipt("AB", 0), "AB"},
        {"RechtsUitgelijndOngeknipt shorter", RechtsUitgelijndOngeknipt("AB", 4), "  AB"},
        {"RechtsUitgelijndOngeknipt equal", RechtsUitgelijndOngeknipt("ABCD", 4), "ABCD"},
        {"RechtsUitgelijndOngeknipt longer stays whole", RechtsUitgelijndOngeknipt("ABCDEF", 4), "ABCDEF"},
        {"RechtsUitgelijndOngeknipt empty", RechtsUitgelijndOngeknipt("", 3), "   "},
        {"RechtsUitgelijndOngeknipt accent", RechtsUitgelijndOngeknipt(e + e, 3), " " + e + e},
        {"RechtsUitgelijndOngeknipt width 0", RechtsUitgelijndOngeknipt("AB", 0), "AB"},
        {"AantalOfLeeg shorter", AantalOfLeeg(7, 3), "  7"},
        {"AantalOfLeeg equal", AantalOfLeeg(999, 3), "999"},
        {"AantalOfLeeg wider stays whole", AantalOfLeeg(12345, 3), "12345"},
        {"AantalOfLeeg zero", AantalOfLeeg(0, 3), "   "},
        {"AantalOfLeeg zero in 4", AantalOfLeeg(0, 4), "    "},
        {"AantalOfLeeg negative", AantalOfLeeg(-5, 3), " -5"},
        {"AantalOfLeeg lowest", AantalOfLeeg(-2147483647 - 1, 3), "-2147483648"},
        {"VoegAantalOfLeegToe appends", aangevuld, "N  7"},
        {"VoegAantalOfLeegToe zero", leegAangevuld, "N   "},
        {"VoegVulRechtsAanToe shorter", voeg(VoegVulRechtsAanToe, "AB", 4), "NAB  "},
        {"VoegVulRechtsAanToe longer keeps the start", voeg(VoegVulRechtsAanToe, "ABCDEF", 4), "NABCD"},
        {"VoegVulRechtsAanToe empty", voeg(VoegVulRechtsAanToe, "", 3), "N   "},
        {"VoegVulRechtsAanToe width 0", voeg(VoegVulRechtsAanToe, "AB", 0), "N"},
        {"VoegVulLinksAanToe shorter", voeg(VoegVulLinksAanToe, "AB", 4), "N  AB"},
        {"VoegVulLinksAanToe longer keeps the start", voeg(VoegVulLinksAanToe, "ABCDEF", 4), "NABCD"},
        {"VoegVulLinksAanToe accent", voeg(VoegVulLinksAanToe, e, 3), "N  " + e},
        {"VoegVulLinksAanToe width 0", voeg(VoegVulLinksAanToe, "AB", 0), "N"},
        {"VoegLinksUitgelijndOngekniptToe shorter", voeg(VoegLinksUitgelijndOngekniptToe, "AB", 4), "NAB  "},
        {"VoegLinksUitgelijndOngekniptToe longer stays whole", voeg(VoegLinksUitgelijndOngekniptToe, "ABCDEF", 4),
         "NABCDEF"},
        {"VoegLinksUitgelijndOngekniptToe accent", voeg(VoegLinksUitgelijndOngekniptToe, e, 3), "N" + e + "  "},
        {"VoegLinksUitgelijndOngekniptToe width 0", voeg(VoegLinksUitgelijndOngekniptToe, "AB", 0), "NAB"},
        {"VoegRechtsUitgelijndOngekniptToe shorter", voeg(VoegRechtsUitgelijndOngekniptToe, "AB", 4), "N  AB"},
        {"VoegRechtsUitgelijndOngekniptToe longer stays whole", voeg(VoegRechtsUitgelijndOngekniptToe, "ABCDEF", 4),
         "NABCDEF"},
        {"VoegRechtsUitgelijndOngekniptToe accent", voeg(VoegRechtsUitgelijndOngekniptToe, e, 3), "N  " + e},
        {"VoegRechtsUitgelijndOngekniptToe width 0", voeg(VoegRechtsUitgelijndOngekniptToe, "AB", 0), "NAB"},
        {"Kolomtekst of a field", Kolomtekst("ABCDEFG", RecordVeld{"x", 3, 2}), "CD"},
        {"Kolomtekst of a field past the end", Kolomtekst("ABCDEFG", RecordVeld{"x", 6, 4}), "FG"},
        {"Kolomtekst of a field beyond the line", Kolomtekst("ABC", RecordVeld{"x", 5, 2}), ""},
        {"RechtsGetrimd blanks and controls", RechtsGetrimd("AB \t\r\n"), "AB"},
        {"RechtsGetrimd keeps the front", RechtsGetrimd("  A B"), "  A B"},
        {"RechtsGetrimd only blanks", RechtsGetrimd("   "), ""},
        {"RechtsGetrimd empty", RechtsGetrimd(""), ""},
        {"RechtsGetrimd accent", RechtsGetrimd(e + " "), e},
        {"ZonderSlotspaties blanks only", ZonderSlotspaties("AB \t  "), "AB \t"},
        {"ZonderSlotspaties keeps the front", ZonderSlotspaties(" A "), " A"},
        {"ZonderSlotspaties only blanks", ZonderSlotspaties("  "), ""},
        {"ZonderSlotspaties in place", ZonderSlotspaties(QStringView(u"A B \t ")).toString(), "A B \t"},
        {"ZonderSlotspaties in place, only blanks", ZonderSlotspaties(QStringView(u"   ")).toString(), ""},
        {"ZonderSlotspaties in place, none", ZonderSlotspaties(QStringView(u"AB")).toString(), "AB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

// CijfersVoor gets the end of a buffer, writes the digits backwards from there and returns the
// first one. The caller must provide enough room in front of that end: 20 characters for the
// largest 64-bit number, or minstens if that is more. Zero still gives one digit when none are
// asked for.
TEST(Cijfers, DigitsFromTheLastBackwardsWithZerosInFront)
{
    // The number, the least digits asked for, the text: a number wider than
    // asked stays whole.
    const struct
    {
        std::uint64_t n;
        int minstens;
        const char *expected;
    } cases[] = {{0, 1, "0"},           {0, 0, "0"},
                 {7, 1, "7"},           {42, 1, "42"},
                 {123, 1, "123"},       {5, 2, "05"},
                 {7, 3, "007"},         {123, 3, "123"},
                 {1234, 3, "1234"},     {100, 2, "100"},
                 {42, 6, "000042"},     {0, 6, "000000"},
                 {999999, 6, "999999"}, {18446744073709551615u, 1, "18446744073709551615"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " in " + std::to_string(c.minstens));
        // Room on both sides: nothing outside the digits is touched.
        char tekst[32];
        std::fill(std::begin(tekst), std::end(tekst), '#');
        // Ends four places before the end of the buffer. The longest case takes 20 of the 28
        // places in front, so at least eight marks remain there to show a write too far to the
        // left.
        char *const eind = tekst + 28;
        char *const begin = CijfersVoor(eind, c.n, c.minstens);
        EXPECT_EQ(std::string(begin, eind), c.expected);
        EXPECT_EQ(std::string(tekst, begin), std::string(std::size_t(begin - tekst), '#'));
        EXPECT_EQ(std::string(eind, tekst + 32), "####");
        // The same digits in UTF-16 units, written right up to the end of the array. The text is
        // built from the two pointers, as the buffer holds no closing zero.
        char16_t breed[32];
        char16_t *const breedEind = breed + 32;
        char16_t *const breedBegin = CijfersVoor(breedEind, c.n, c.minstens);
        EXPECT_EQ(QStringView(breedBegin, breedEind).toString(), QString::fromLatin1(c.expected));
    }
}

// Positions count from 1. At position 2 the text keeps A, puts xy over BC and goes on with DE. The
// result grows when the new part runs past the end, but a gap is not filled: position 9 gives the
// same as position 6.
TEST(Verutil2, VervangDeelOverwritesFromThePosition)
{
    struct Case
    {
        const char *name;
        int position;
        QString expected;
    };
    const Case cases[] = {
        {"inside", 2, "AxyDE"},
        {"one character left behind", 3, "ABxyE"},
        {"ends at the end", 4, "ABCxy"},
        {"runs past the end", 5, "ABCDxy"},
        {"just after the end", 6, "ABCDExy"},
        {"far beyond the end is appended directly", 9, "ABCDExy"},
        {"first position", 1, "xyCDE"},
        {"position below 1 counts as 1", 0, "xyCDE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VervangDeel("ABCDE", "xy", c.position), c.expected);
    }
    EXPECT_EQ(VervangDeel("", "xy", 1), "xy");
}

// Exactly eight characters from 0-9 and A-F. Blanks behind them are ignored, a blank in front is
// not, and lower case is refused.
TEST(Verutil2, IsHexCode8)
{
    EXPECT_TRUE(IsHexCode8("0A1B2C3D   "));
    EXPECT_TRUE(IsHexCode8("01234567"));
    EXPECT_FALSE(IsHexCode8("0a1b2c3d"));
    EXPECT_FALSE(IsHexCode8("0A1B2C3"));
    EXPECT_FALSE(IsHexCode8(" 0A1B2C3D"));
    EXPECT_FALSE(IsHexCode8("0A1B2C3G"));
    EXPECT_FALSE(IsHexCode8("0A1B2C3D0"));
}

// Both kinds of slash and the colon of a drive end the folder part, whatever the platform. The
// extension starts at the last full stop of the name itself: cutting "oud.map/QXDNA12" at its last
// full stop before removing the folder would leave "oud".
TEST(Verutil2, GetBestandsnaam)
{
    struct Case
    {
        const char *name;
        QString path;
        QString expected;
    };
    const Case cases[] = {
        {"windows path", "C:\\Korvel\\Data\\DA121234.UDP", "DA121234"},
        {"linux path", "/home/club/Data/QXDNA12", "QXDNA12"},
        {"last full stop", "D.A01.UDP", "D.A01"},
        {"drive only", "C:bestand.txt", "bestand"},
        {"ends in separator", "Data/", ""},
        {"ends in backslash", "Data\\", ""},
        {"empty", "", ""},
        {"folder with a full stop", "oud.map/QXDNA12", "QXDNA12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetBestandsnaam(c.path), c.expected);
    }
}

// The day is passed in, so the results do not depend on the clock.
TEST(Verutil2, YearsFollowTheGivenDay)
{
    const QDate in2024(2024, 6, 1);
    EXPECT_EQ(GetHuidigJaar(in2024), "2024");

    struct Case
    {
        const char *name;
        QString input;
        QString expected;
    };
    // One digit means the latest year ending in it that is not after the given year. In 2024 a 4
    // gives 24, while 5 would be 2025 and so goes back to 15. Two characters are returned without
    // any check, and three give an empty text.
    const Case cases[] = {
        {"empty gives this year", "", "24"},
        {"this year's digit", "4", "24"},
        {"digit below", "3", "23"},
        {"digit above goes back ten years", "5", "15"},
        {"nine", "9", "19"},
        {"zero", "0", "20"},
        {"two characters unchanged", "05", "05"},
        {"two characters unvalidated", "x1", "x1"},
        {"three characters", "123", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BepaalJaar2(c.input, in2024), c.expected);
    }
    EXPECT_EQ(BepaalJaar2("", QDate(2003, 1, 1)), "03");
    // Going back ten years may cross the century: 2005 lies after 2003, so 5 becomes 1995.
    EXPECT_EQ(BepaalJaar2("5", QDate(2003, 1, 1)), "95");
    // A single character must be a digit; a blank is not taken for the empty text, which would
    // mean this year.
    EXPECT_THROW(BepaalJaar2("x", in2024), KorvelError);
    EXPECT_THROW(BepaalJaar2(" ", in2024), KorvelError);
}

// A coordinate has seven digits: two for degrees, two for minutes, two for seconds and one more.
// 5359599 reads as 53, 59, 59 and 9.
TEST(Verutil2, ControleerCoordinaatReportsTheFirstFault)
{
    struct Case
    {
        const char *name;
        QString sign, coordinate;
        int min, max;
        bool ok;
        QString message;
    };
    // The bounds apply to whole degrees, so 53 degrees with 59 minutes still passes a maximum of
    // 53. The sign is applied before that comparison: 05 with a minus is -5 and falls below -4. In
    // 0470700 both minutes and seconds are 70, and the minutes are reported.
    const Case cases[] = {
        {"empty passes silently", "+", "", 50, 53, true, ""},
        {"negative longitude", "-", "0400000", -4, 16, true, ""},
        {"upper bound with its minutes", "+", "5359599", 50, 53, true, ""},
        {"too short", "+", "520000", 50, 53, false, "Ongeldig coördinaat"},
        {"letter", "+", "52A0000", 50, 53, false, "Ongeldig teken in coördinaat"},
        {"blank", "+", "52 0000", 50, 53, false, "Ongeldig teken in coördinaat"},
        {"minutes", "+", "0460000", 2, 9, false, "Fout: minuten is groter dan 59"},
        {"seconds", "+", "0459600", 2, 9, false, "Fout: seconden is groter dan 59"},
        {"minutes before seconds", "+", "0470700", 2, 9, false, "Fout: minuten is groter dan 59"},
        {"too high", "+", "5400000", 50, 53, false, "De waarde voor dit coördinaat is te hoog"},
        {"too low", "+", "4900000", 50, 53, false, "De waarde voor dit coördinaat is te laag"},
        {"sign makes it low", "-", "0500000", -4, 16, false, "De waarde voor dit coördinaat is te laag"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each row, so that the count below covers this call alone.
        RecordingMessages messages;
        if (!c.message.isEmpty())
            messages.expect(c.message);
        EXPECT_EQ(ControleerCoordinaat(c.sign, c.coordinate, c.min, c.max, messages), c.ok);
        messages.verify();
        // One message for a refused coordinate, even when more than one part is wrong, and none
        // for one that passes.
        EXPECT_EQ(messages.shown().size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.shown().first().text, c.message);
        }
    }
}

// Write permission is added for the owner alone; the other bits must stay as they were.
TEST(Verutil2, MaakSchrijfbaarKeepsOtherPermissions)
{
    TempProgramFolder folder;
    const QString path = folder.file("Leden.db");
    writeBytesAtomic(path, "x");
    // Takes away the owner's write permission but leaves the group its read permission, which
    // gives the checks below one bit that must change and one that must not.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    MaakSchrijfbaar(path);
    const QFile::Permissions p = QFile::permissions(path);
    EXPECT_TRUE(p & QFile::WriteOwner);
    EXPECT_TRUE(p & QFile::ReadGroup);
    EXPECT_FALSE(p & QFile::WriteGroup);
    MaakSchrijfbaar(folder.file("bestaatniet.db")); // no error
    // Asking for write permission on a missing file must not create it.
    EXPECT_FALSE(QFileInfo::exists(folder.file("bestaatniet.db")));
}

} // namespace
