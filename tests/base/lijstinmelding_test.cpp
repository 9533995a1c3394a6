#include "base/lijstinmelding.h"

#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

const QString reden = QStringLiteral(": een koppeling naar iets dat er niet is");
const QString beletsel = QString(QChar(0x2026));
const QString lach = QString::fromUcs4(U"\U0001F600"); // a pair of surrogates

// "Data/Weg01.txt" and on, the number counting from van.
QStringList reeks(int van, int aantal, const QString &patroon = QStringLiteral("Data/Weg%1.txt"))
{
    QStringList uit;
    for (int i = van; i < van + aantal; ++i)
        uit << patroon.arg(i, 2, 10, QLatin1Char('0'));
    return uit;
}

// Each control character, format character, line or paragraph separator
// and half a pair of surrogates standing alone as an escape, and only
// those; a backslash doubled where it would start what reads as an escape,
// so that the letters of an escape never look like the character.
TEST(Zichtbaar, CharactersThatDoNotShowAsEscapesThatNoLettersLookLike)
{
    const auto tekens = [](std::initializer_list<char32_t> codes) {
        QString uit;
        for (char32_t code : codes) {
            if (QChar::requiresSurrogates(code))
                uit += QChar(QChar::highSurrogate(code));
            uit += QChar(QChar::requiresSurrogates(code) ? QChar::lowSurrogate(code) : char16_t(code));
        }
        return uit;
    };
    const struct
    {
        const char *naam;
        QString tekst, verwacht;
    } gevallen[] = {
        {"letters beyond ASCII, a backslash and a blank", "C:\\Data\\René ü", "C:\\Data\\René ü"},
        {"BEL", "Weg\a.txt", "Weg\\x07.txt"},
        {"ESC", "Weg\x1b.txt", "Weg\\x1b.txt"},
        {"NUL, tab, return and line feed", QString(QChar(0)) + "\t\r\n", "\\x00\\x09\\x0d\\x0a"},
        {"DEL and C1", QString("a\x7f") + QChar(0x85) + QChar(0x9f), "a\\x7f\\x85\\x9f"},
        {"the line and paragraph separators", QString(QChar(0x2028)) + "b" + QChar(0x2029), "\\u2028b\\u2029"},
        {"zero-width characters and the direction marks", tekens({0x200b, 0x200c, 0x200d, 0x200e, 0x200f}),
         "\\u200b\\u200c\\u200d\\u200e\\u200f"},
        {"embeddings and overrides of the direction",
         "Uitslag" + tekens({0x202a, 0x202b, 0x202c, 0x202d, 0x202e}) + "fdp.exe",
         "Uitslag\\u202a\\u202b\\u202c\\u202d\\u202efdp.exe"},
        {"the word joiner and the invisible operators", tekens({0x2060, 0x2061, 0x2062, 0x2063, 0x2064}),
         "\\u2060\\u2061\\u2062\\u2063\\u2064"},
        {"the isolates of the direction", tekens({0x2066, 0x2067, 0x2068, 0x2069}), "\\u2066\\u2067\\u2068\\u2069"},
        {"a byte order mark", tekens({0xfeff}) + "Leden", "\\ufeffLeden"},
        {"other format characters", tekens({0x0600, 0x061c, 0x180e, 0xfff9}), "\\u0600\\u061c\\u180e\\ufff9"},
        {"format characters beyond the first plane", tekens({0xe0001, 0x1d173}) + "a", "\\u{e0001}\\u{1d173}a"},
        // A soft hyphen shows only where a line breaks at it: elsewhere two
        // names that differ in it would look alike.
        {"a no-break space as it is, a soft hyphen as an escape", tekens({0xa0, 0xad}), tekens({0xa0}) + "\\u00ad"},
        {"a pair of surrogates", lach, lach},
        {"half a pair standing alone", tekens({0xdc00}) + "a" + QChar(0xd800), "\\udc00a\\ud800"},
        {"the letters of an escape", "Weg\\x07.txt", "Weg\\\\x07.txt"},
        {"the letters of escapes of four digits and beyond", "a\\u2028 b\\u{e0001}", "a\\\\u2028 b\\\\u{e0001}"},
        {"a backslash before BEL", "a\\\a", "a\\\\\\x07"},
        {"a backslash before a format character", "a\\" + tekens({0x202e}), "a\\\\\\u202e"},
        {"two backslashes", "a\\\\b", "a\\\\\\b"},
        {"a Windows path with a name that starts with x", "C:\\Users\\xampp", "C:\\Users\\\\xampp"},
        {"a backslash before capitals, and at the end", "C:\\X\\U\\", "C:\\X\\U\\"},
        {"empty", "", ""},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(Zichtbaar(g.tekst), g.verwacht);
    }
    // The letters of an escape and the character it stands for differ.
    EXPECT_NE(Zichtbaar("Weg\\x07"), Zichtbaar("Weg\a"));
    EXPECT_NE(Zichtbaar("a\\\a"), Zichtbaar("a\\x07"));
}

// Entries counted by the lines they take, fifty characters a line, twenty
// lines in all, shared among the entries, two at least: an entry longer than
// its share is shortened in the middle of its folders, and where its last
// name does not fit beside "…/", or beside folders as short as "Data/", in
// the middle of that too (for two lines to 47 characters, the ellipsis and
// 47 after "Data/"); the last line counts what is left out.
TEST(LijstInMelding, AsManyEntriesAsTwentyLinesHoldShownAndShortened)
{
    QStringList lang; // without a blank, 295 characters
    QString langVerwacht;
    for (char letter : {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}) {
        lang << "Data/" + QString(250, QLatin1Char(letter)) + reden;
        if (letter <= 'j')
            langVerwacht += "Data/" + QString(47, QLatin1Char(letter)) + beletsel + QString(7, QLatin1Char(letter)) +
                            reden + "\n";
    }
    // Far down: the middle of the folders goes, the last names stay.
    const QString diep = "Data/" + QString(100, 'm') + "/Weg%1.txt";
    const QString diepGetoond = "Data/" + QString(40, 'm') + beletsel + QString(44, 'm') + "/Weg%1.txt";
    // Ten of an entry: two lines each.
    const auto tien = [](const QString &invoer, const QString &getoond) {
        return std::pair{QStringList(10, invoer), QStringList(10, getoond).join('\n')};
    };
    const auto gemeten = tien(QString(97, 'a') + "\n", QString(49, 'a') + beletsel + QString(46, 'a') + "\\x0a");
    const auto paarVoor = tien(QString(48, 'a') + lach + QString(100, 'b'),
                               QString(48, 'a') + beletsel + QString(50, 'b'));
    const auto paarNa = tien(QString(100, 'a') + lach + QString(49, 'b'), QString(49, 'a') + beletsel + QString(49, 'b'));
    const auto escape = tien(QString(47, 'a') + "\a" + QString(100, 'b'), QString(47, 'a') + beletsel + QString(50, 'b'));
    const QString vijftig = "Data/" + QString(45, 'x');
    const QString eenenvijftig = "Data/" + QString(46, 'x');
    const struct
    {
        const char *naam;
        QStringList lijst;
        QString verwacht;
    } gevallen[] = {
        {"empty", {}, ""},
        {"twenty short entries", reeks(1, 20), reeks(1, 20).join('\n')},
        {"twenty-five short entries", reeks(1, 25), reeks(1, 20).join('\n') + "\n... en nog 5 andere"},
        {"entries of fifty characters take a line", QStringList(21, vijftig),
         QStringList(20, vijftig).join('\n') + "\n... en nog 1 andere"},
        {"entries of fifty-one characters take two", QStringList(11, eenenvijftig),
         QStringList(10, eenenvijftig).join('\n') + "\n... en nog 1 andere"},
        {"long entries without a blank", lang, langVerwacht + "... en nog 2 andere"},
        {"paths far down", reeks(1, 12, diep), reeks(1, 10, diepGetoond).join('\n') + "\n... en nog 2 andere"},
        {"an entry that no longer fits ends the list", reeks(1, 19) << lang.first() << "Data/Kort.txt",
         reeks(1, 19).join('\n') + "\n... en nog 2 andere"},
        {"entries with line breaks take a line each", reeks(1, 25, "Data/Weg\n%1.txt"),
         reeks(1, 20, "Data/Weg\\x0a%1.txt").join('\n') + "\n... en nog 5 andere"},
        {"a return and a line break", {"Data/Twee\r\nregels.txt" + reden}, "Data/Twee\\x0d\\x0aregels.txt" + reden},
        {"BEL and ESC", {"Data/Weg\a.txt", "Data/Weg\x1b.txt"}, "Data/Weg\\x07.txt\nData/Weg\\x1b.txt"},
        {"DEL, C1 and a line separator",
         {"Data/Weg\x7f.txt", "Data/Weg" + QString(QChar(0x9b)) + ".txt", "Data/Weg" + QString(QChar(0x2028)) + ".txt"},
         "Data/Weg\\x7f.txt\nData/Weg\\x9b.txt\nData/Weg\\u2028.txt"},
        {"measured as shown", gemeten.first, gemeten.second},
        {"a pair of surrogates across the cut before the ellipsis", paarVoor.first, paarVoor.second},
        {"a pair of surrogates across the cut after the ellipsis", paarNa.first, paarNa.second},
        {"an escape across the cut", escape.first, escape.second},
        // A few entries share the twenty lines: a long reason shows whole.
        {"one entry of a thousand characters, whole", {QString(1000, 'a')}, QString(1000, 'a')},
        {"one entry of more, in twenty lines", {QString(1001, 'a')}, QString(499, 'a') + beletsel + QString(500, 'a')},
        {"five entries of 250 characters, four lines each", QStringList(5, QString(250, 'a')),
         QStringList(5, QString(99, 'a') + beletsel + QString(100, 'a')).join('\n')},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(LijstInMelding(g.lijst), g.verwacht);
    }
}

// Each entry is said with its reason, or where every entry has the same,
// the paths alone and the reason once after them: the lines name their own
// files whatever the reason's length. An entry longer than its share gives
// up the middle of its folders first; its last name only where that does
// not fit beside the reason and "…/"; its reason never, so a long one takes
// the lines it needs and the list fewer entries. Escapes in names and
// reasons as Zichtbaar shows them.
TEST(LijstInMelding, EachEntryKeepsItsLastNameAndItsReasonWhole)
{
    const QString onleesbaar = "het kan niet worden gelezen: u hebt geen recht om het te lezen";
    const QString koppeling = "een koppeling naar iets dat er niet is";
    // 299 characters: with ": " and half a line, seven lines.
    const QString lange = QString("de schijf gaf een fout bij het lezen van het deel ").repeated(6).trimmed();
    const QString pdf = "Data/Archief/Uitslagen seizoen 2026/Uitslag vlucht A%1 definitief.pdf";
    const QString diep = "Data/Archief/Uitslagen van seizoen 26/"; // 38 characters
    ASSERT_EQ(diep.size(), 38);
    const auto met = [](const QStringList &paden, const QString &waarom) {
        QList<Vermelding> uit;
        for (const QString &pad : paden)
            uit.append({pad, waarom});
        return uit;
    };
    // So many entries of the pattern, the odd ones with the reason oneven,
    // the even ones with even; and the lines they show.
    const auto afwisselend = [](const QString &patroon, int aantal, const QString &oneven, const QString &even) {
        QList<Vermelding> uit;
        for (const QString &pad : reeks(1, aantal, patroon))
            uit.append({pad, uit.size() % 2 == 0 ? oneven : even});
        return uit;
    };
    const auto getoond = [](int van, int tot, const QString &oneven, const QString &even) {
        QStringList uit;
        for (int i = van; i <= tot; ++i)
            uit << QString(i % 2 == 1 ? oneven : even).replace("%1", QString::number(i).rightJustified(2, '0'));
        return uit;
    };
    const QString kopVerwacht = "Data/Archief/" + beletsel +
                                "seizoen 2026/Uitslag vlucht A%1 definitief.pdf: " + koppeling;
    const QString langeNaam = "Data/Archief/" + QString(60, 'a') + " A%1 " + QString(60, 'b') + ".pdf";
    const QString windows = "C:\\Korvel\\Data\\" + QString(90, 'm') + "\\x%1.pdf";
    const struct
    {
        const char *naam;
        QList<Vermelding> lijst;
        QStringList verwacht;
    } gevallen[] = {
        {"twelve unreadable files, one reason", met(reeks(1, 12, pdf), onleesbaar),
         reeks(1, 10, pdf) << "... en nog 2 andere"
                           << "Bij elk daarvan: " + onleesbaar},
        {"forty-two files in a folder 38 characters deep", met(reeks(1, 42, diep + "Vlucht%1.pdf"), onleesbaar),
         reeks(1, 20, diep + "Vlucht%1.pdf") << "... en nog 22 andere"
                                             << "Bij elk daarvan: " + onleesbaar},
        {"twenty short entries, one reason", met(reeks(1, 20), koppeling),
         reeks(1, 20) << "Bij elk daarvan: " + koppeling},
        {"one long reason for all", met(reeks(1, 2), lange), reeks(1, 2) << "Bij elk daarvan: " + lange},
        {"mixed reasons", afwisselend(pdf, 12, onleesbaar, koppeling),
         getoond(1, 10, "D" + beletsel + "/Uitslag vlucht A%1 definitief.pdf: " + onleesbaar, kopVerwacht)
             << "... en nog 2 andere"},
        {"one entry without a reason",
         {{"Data/Weg01.txt", {}}, {"Data/Weg02.txt", koppeling}, {"Data/Weg03.txt", koppeling}},
         {"Data/Weg01.txt", "Data/Weg02.txt: " + koppeling, "Data/Weg03.txt: " + koppeling}},
        {"one entry, with its reason", met({"Data/Weg01.txt"}, koppeling), {"Data/Weg01.txt: " + koppeling}},
        {"a long reason takes the lines it needs",
         QList<Vermelding>{{reeks(1, 1, pdf).first(), lange}} + met(reeks(2, 11, pdf), koppeling),
         QStringList{"Data/Ar" + beletsel + "en 2026/Uitslag vlucht A01 definitief.pdf: " + lange} +
                 getoond(2, 7, kopVerwacht, kopVerwacht)
             << "... en nog 5 andere"},
        {"last names too long beside their reasons", afwisselend(langeNaam, 10, onleesbaar, koppeling),
         getoond(1, 10, beletsel + "/" + QString(16, 'a') + beletsel + QString(13, 'b') + ".pdf: " + onleesbaar,
                 beletsel + "/" + QString(28, 'a') + beletsel + QString(25, 'b') + ".pdf: " + koppeling)},
        {"a Windows path far down, its separators doubled before an x", met(reeks(1, 12, windows), {}),
         reeks(1, 10, "C:\\Korvel\\Data\\" + QString(31, 'm') + beletsel + QString(44, 'm') + "\\\\x%1.pdf")
             << "... en nog 2 andere"},
        {"escapes in names and reasons",
         {{"Data/Weg\a.txt", koppeling},
          {"Data/Weg\\x07.txt", koppeling},
          {"Data/Uitslag" + QString(QChar(0x202e)) + "fdp.exe", "een koppeling naar\nelders"}},
         {"Data/Weg\\x07.txt: " + koppeling, "Data/Weg\\\\x07.txt: " + koppeling,
          "Data/Uitslag\\u202efdp.exe: een koppeling naar\\x0aelders"}},
        {"an escape in the reason for all",
         met({"Data/Weg01.txt", "Data/Weg02.txt"}, "twee\u2028regels"),
         {"Data/Weg01.txt", "Data/Weg02.txt", "Bij elk daarvan: twee\\u2028regels"}},
        {"empty", {}, {""}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(LijstInMelding(g.lijst).split('\n'), g.verwacht);
    }
}

} // namespace
