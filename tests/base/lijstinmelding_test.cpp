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

// Each control character and each line or paragraph separator as an escape,
// and only those.
TEST(Zichtbaar, ControlCharactersAndSeparatorsAsEscapesEveryOtherCharacterAsItIs)
{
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
        {"a no-break space and a soft hyphen", QString(QChar(0xa0)) + QChar(0xad), QString(QChar(0xa0)) + QChar(0xad)},
        {"a pair of surrogates", lach, lach},
        {"empty", "", ""},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(Zichtbaar(g.tekst), g.verwacht);
    }
}

// Entries counted by the lines they take, fifty characters a line, twenty
// lines in all, shared among the entries, two at least: an entry longer than
// its share is shortened in the middle (for two lines to 49 characters, the
// ellipsis and 50); the last line counts what is left out.
TEST(LijstInMelding, AsManyEntriesAsTwentyLinesHoldShownAndShortened)
{
    QStringList lang; // without a blank, 295 characters
    QString langVerwacht;
    for (char letter : {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}) {
        lang << "Data/" + QString(250, QLatin1Char(letter)) + reden;
        if (letter <= 'j')
            langVerwacht += "Data/" + QString(44, QLatin1Char(letter)) + beletsel + QString(10, QLatin1Char(letter)) +
                            reden + "\n";
    }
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

} // namespace
