// A large batch of made-up requests, drawn from a fixed seed, answered in
// process and compared with the answers kept in testdata. The requests cover
// every request kind, every method line and release kind, valid and broken
// coordinates and moments, clock deviations, arrivals over all eight days,
// the second pass under "NFO18" and the yearly table.
//
// Where the kept file comes from: this test wrote it once, with the
// calculator as it stood when the test was added (its rules then checked
// against the worked example and the hand-worked cases of the other
// calculator tests), and it was committed unchanged. It is no independent
// computation: it pins the answers, so that work on the calculator's insides
// (speed, number handling, file handling) cannot change a single character
// unnoticed. The hand-worked expectations are in the other tests.
//
// What a difference means: some answer, message or file left behind is no
// longer what it was. When the change was meant to keep the answers, it is a
// fault. When a rule was changed on purpose, look at every differing line
// (the outcome is left as vergelijking.nieuw.txt in the temporary folder),
// check that each difference follows from the new rule, give the rule a
// hand-worked test of its own, and copy the new outcome over the kept file
// in the same commit.
//
// Each batch is written as a header line with its method line and the number
// of requests, the method file and shortest distance it left behind and the
// messages it showed, then one line per answer: the answer's kind and its
// fields from position 116 on. Positions 2 to 115 must repeat the request.
#include "calculator/herleibatch.h"

#include "base/cp1252.h"
#include "herleitest.h"
#include "recordingmessages.h"
#include "tempfolder.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

constexpr int kMinimumVerzoeken = 20000;

// splitmix64: the same numbers on every platform and compiler.
class Willekeur
{
public:
    explicit Willekeur(quint64 zaad) : m_toestand(zaad) {}
    quint64 volgende()
    {
        quint64 z = (m_toestand += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1
    int onder(int n) { return int(volgende() % quint64(n)); }
    int tussen(int laag, int hoog) { return laag + onder(hoog - laag + 1); }
    // True in promille out of 1000 draws.
    bool kans(int promille) { return onder(1000) < promille; }

private:
    quint64 m_toestand;
};

QString cijfers(int waarde, int breedte)
{
    return QStringLiteral("%1").arg(waarde, breedte, 10, QLatin1Char('0'));
}

// A coordinate text "+DDMMSS,t" from seconds of arc (tenths apart).
QString coordinaat(int boogseconden, int tienden)
{
    const QChar teken = boogseconden < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int a = std::abs(boogseconden);
    return teken + cijfers(a / 3600, 2) + cijfers(a / 60 % 60, 2) + cijfers(a % 60, 2) + QLatin1Char(',') +
           QString::number(tienden);
}

// Now and then a coordinate that a check refuses, or one at a bound.
QString misschienFout(Willekeur &w, QString tekst, int promille)
{
    if (!w.kans(promille))
        return tekst;
    switch (w.onder(9)) {
    case 0:
        tekst[8] = QLatin1Char('x');
        break; // tenths a letter
    case 1:
        tekst[w.tussen(1, 6)] = QLatin1Char('A');
        break; // a letter in the number
    case 2:
        tekst.replace(3, 2, QStringLiteral("60"));
        break; // minutes 60
    case 3:
        tekst.replace(5, 2, QStringLiteral("75"));
        break; // seconds 75
    case 4:
        tekst = QString(9, QLatin1Char(' '));
        break; // empty
    case 5:
        tekst.replace(1, 2, QStringLiteral("60"));
        break; // degrees out of range
    case 6:
        tekst = QStringLiteral("  ") + tekst.mid(1, 6) + QStringLiteral(" ");
        break; // no sign
    case 7:
        tekst = QStringLiteral("+499900,0");
        break;
    default:
        tekst = QStringLiteral("-043200,") + QString::number(w.onder(10));
        break;
    }
    return tekst;
}

struct Lid
{
    QString nummer;
    QString lat;
    QString lon;
};

struct Losplaats
{
    QString lat;
    QString lon;
};

Losplaats willekeurigeLosplaats(Willekeur &w, int foutPromille)
{
    // Spain to Denmark, Brittany to Austria.
    return {misschienFout(w, coordinaat(w.tussen(41 * 3600, 57 * 3600 + 2400), w.onder(10)), foutPromille),
            misschienFout(w, coordinaat(w.tussen(-4 * 3600 - 1920, 16 * 3600), w.onder(10)), foutPromille)};
}

// Moments of the request: DDMMHHMMSS of a moment in seconds after the
// release year's first of January, sometimes broken.
QString momentTekst(Willekeur &w, const QDateTime &moment, int foutPromille)
{
    QString t = moment.toString(QStringLiteral("ddMMhhmmss"));
    if (!w.kans(foutPromille))
        return t;
    switch (w.onder(7)) {
    case 0:
        return QString(10, QLatin1Char(' '));
    case 1:
        return QStringLiteral("3102") + t.mid(4); // no such day
    case 2:
        return t.left(4) + QStringLiteral("24") + t.mid(6); // hour 24
    case 3:
        return t.left(6) + QStringLiteral("60") + t.mid(8); // minute 60
    case 4:
        return t.left(8) + QStringLiteral("6") + t.mid(9); // second 6x
    case 5:
        t[w.onder(10)] = QLatin1Char('x');
        return t;
    default:
        return t.left(9); // one digit short
    }
}

struct Batch
{
    QString methode;
    bool rekenafdeling = false;
    QByteArray jaartabel; // written as ZLUNeut2017 when not empty
    QList<QByteArray> verzoeken;
};

// The yearly table of the international rule set: June to September 2017,
// sunrise and sunset moving a minute a day.
QByteArray jaartabel(Willekeur &w)
{
    QByteArray out;
    const QDate eerste(2017, 6, 1);
    for (int i = 0; i < 122; ++i) {
        const QDate d = eerste.addDays(i);
        const int op = 5 * 60 + 20 + i / 2;
        const int onder = 22 * 60 + 5 - i / 2;
        out += (d.toString(QStringLiteral("ddMMyyyy")) + cijfers(op / 60, 2) + cijfers(op % 60, 2) +
                cijfers(onder / 60, 2) + cijfers(onder % 60, 2))
                   .toLatin1() +
               "\r\n";
        if (w.kans(20))
            out += "\r\n"; // empty lines are passed over
    }
    return out;
}

Batch maakBatch(Willekeur &w, const QString &methode, int aantal)
{
    Batch b;
    b.methode = methode;
    b.rekenafdeling = w.kans(250);
    if (methode.startsWith(QLatin1String("INT"), Qt::CaseInsensitive))
        b.jaartabel = jaartabel(w);

    const int jaar = w.kans(900) ? 2017 : 2016;
    // Mostly summer releases; now and then one before the yearly table starts.
    const QDate losdag = w.kans(950) ? QDate(jaar, 6, 5).addDays(w.onder(100)) : QDate(jaar, 5, w.tussen(1, 28));
    // Morning, midday, evening or late: a late release sends every bird
    // into the first night, which is what makes a second pass.
    const int soortLossing = w.onder(20);
    const int losUur = soortLossing < 8    ? w.tussen(6, 9)
                       : soortLossing < 11 ? w.tussen(11, 14)
                       : soortLossing < 14 ? w.tussen(17, 20)
                                           : w.tussen(21, 22);
    const QDateTime lossing(losdag, QTime(losUur, w.onder(4) * 15), Qt::UTC);

    const Losplaats plaats = willekeurigeLosplaats(w, 5);
    QList<Lid> leden;
    for (int i = 0; i < 300; ++i)
        leden.append({cijfers(1000 + w.onder(20), 4) + cijfers(i + 1, 4),
                      misschienFout(w, coordinaat(w.tussen(50 * 3600, 53 * 3600 + 3599), w.onder(10)), 15),
                      misschienFout(w, coordinaat(w.tussen(2 * 3600 + 2400, 9 * 3600 + 3599), w.onder(10)), 15)});
    // Coinciding loft and site.
    leden[0].lat = plaats.lat;
    leden[0].lon = plaats.lon;

    int lid = w.onder(leden.size());
    for (int n = 0; n < aantal; ++n) {
        // Birds of one member come in runs.
        if (!w.kans(600))
            lid = w.onder(leden.size());
        const Lid &l = leden[lid];

        Verzoek v;
        const int s = w.onder(1000);
        v.soort = s < 700   ? QStringLiteral("0")
                  : s < 800 ? QStringLiteral("2")
                  : s < 880 ? QStringLiteral("1")
                  : s < 950 ? QStringLiteral("3")
                            : QString(QLatin1Char(" 4a9"[w.onder(4)]));
        v.lidnummer = l.nummer;
        v.kenmerk = cijfers(w.onder(1000), 3) + cijfers(w.onder(1000), 3) + cijfers(w.onder(1000000000), 9);
        v.jaar = w.kans(985) ? QString::number(jaar) : w.kans(500) ? QStringLiteral("    ") : QStringLiteral("20x7");
        v.latLiefhebber = l.lat;
        v.lonLiefhebber = l.lon;
        const bool eigenPlaats = v.soort == QLatin1String("2") || v.soort == QLatin1String("3") ? w.kans(500)
                                                                                                : w.kans(20);
        const Losplaats p = eigenPlaats ? willekeurigeLosplaats(w, 30) : plaats;
        v.latLosplaats = p.lat;
        v.lonLosplaats = p.lon;

        // The flight: mostly within two days, now and then up to nine, or
        // an arrival before the release.
        const int r = w.onder(1000);
        const qint64 vlucht = r < 600   ? w.tussen(3600, 16 * 3600)
                              : r < 900 ? w.tussen(16 * 3600, 60 * 3600)
                              : r < 970 ? w.tussen(60 * 3600, 9 * 86400)
                                        : -w.tussen(1, 7200);
        const QDateTime aankomst = lossing.addSecs(vlucht);
        const QDateTime aanslag = lossing.addSecs(-w.tussen(3600, 40 * 3600));
        const int a = w.onder(1000);
        QDateTime afslag = aankomst.addSecs(w.tussen(0, 30 * 3600));
        if (a < 30)
            afslag = aankomst.addSecs(-w.tussen(1, 3600)); // arrival after the unset
        else if (a < 45)
            afslag = lossing.addSecs(-w.tussen(0, 3600)); // unset before the release
        else if (a < 55)
            afslag = aanslag.addSecs(-w.tussen(1, 3600)); // unset before the set
        else if (a < 65)
            afslag = aankomst;
        const QDateTime zetten = a >= 65 && a < 75 ? aankomst.addSecs(w.tussen(1, 600)) : aanslag; // set after the arrival
        const int d = w.onder(1000);
        const int verloop = d < 700   ? w.tussen(-60, 60)
                            : d < 850 ? w.tussen(-900, 900)
                            : d < 900 ? w.tussen(3550, 3700) * (w.kans(500) ? 1 : -1)
                                      : 0;
        v.lossing = momentTekst(w, lossing, 15);
        v.mkAanslag = momentTekst(w, zetten, 10);
        v.mkAfslag = momentTekst(w, afslag, 10);
        v.lkAfslag = momentTekst(w, afslag.addSecs(verloop), 10);
        v.aankomst = momentTekst(w, aankomst, 10);
        v.kloktype = QString(QLatin1Char("0120120x "[w.onder(9)]));
        b.verzoeken.append(v.regel());
    }
    return b;
}

QList<Batch> alleBatches()
{
    Willekeur w(20170805);
    const QStringList methoden = {
        QStringLiteral("OL"),
        QStringLiteral("NVT"),
        QStringLiteral("ML"),
        QStringLiteral("nat"),
        QStringLiteral("NFO18"),
        QStringLiteral("ZLU0910000"),
        QStringLiteral("zlu1065000 rest of the line"),
        QStringLiteral("INT0910000"),
        QStringLiteral("INT0795000"),
        QString(),
        QStringLiteral("iets anders"),
    };
    QList<Batch> out;
    int totaal = 0;
    for (int ronde = 0; totaal < kMinimumVerzoeken; ++ronde) {
        for (const QString &m : methoden) {
            const int aantal = w.tussen(600, 1400);
            out.append(maakBatch(w, m, aantal));
            totaal += aantal;
        }
    }
    // A release year without its yearly table ends the run.
    out.append(maakBatch(w, QStringLiteral("INT0910000"), 40));
    out.back().jaartabel.clear();
    return out;
}

// What one batch left behind, in the form of the kept file.
QString draaiBatch(int nummer, const Batch &b)
{
    TempProgramFolder map;
    QByteArray invoer;
    for (const QByteArray &r : b.verzoeken)
        invoer += r;
    schrijfBestand(QStringLiteral("~RekIn"), invoer);
    schrijfMethode(b.methode);
    if (b.rekenafdeling)
        schrijfBestand(QStringLiteral("Herlei.CFG"), "ORGANISATIE=REKENAFDELING\r\n");
    if (!b.jaartabel.isEmpty())
        schrijfBestand(QStringLiteral("ZLUNeut2017"), b.jaartabel);

    TestMeldingen meldingen;
    meldingen.allowAll();
    HerleiBatch herlei(meldingen);
    herlei.Draai();

    QString out =
        QStringLiteral("batch %1 methode \"%2\" verzoeken %3\n").arg(nummer).arg(b.methode).arg(b.verzoeken.size());
    out += QStringLiteral("RekIn.cfg \"%1\" KortsteAfst.txt \"%2\"\n")
               .arg(QString::fromLatin1(leesBestand(QStringLiteral("RekIn.cfg")).trimmed()),
                    QString::fromLatin1(leesBestand(QStringLiteral("KortsteAfst.txt")).trimmed()));
    for (const RecordingMessages::Shown &m : meldingen.shown())
        out += QStringLiteral("melding \"%1\" \"%2\"\n").arg(m.title, m.text);

    const QByteArray uit = leesBestand(QStringLiteral("~RekUit"));
    EXPECT_EQ(uit.size() % RekUitRecord::kRecordBytes, 0) << "batch " << nummer;
    for (qsizetype i = 0, n = 0; i + RekUitRecord::kRecordBytes <= uit.size(); i += RekUitRecord::kRecordBytes, ++n) {
        const QByteArray antwoord = uit.mid(i, RekUitRecord::kLengte);
        EXPECT_EQ(uit.mid(i + RekUitRecord::kLengte, 2), QByteArray("\r\n"));
        EXPECT_EQ(antwoord.mid(1, RekInRecord::kLengte - 1), b.verzoeken[n].mid(1, RekInRecord::kLengte - 1))
            << "batch " << nummer << " answer " << n + 1;
        out += decodeCp1252(antwoord.left(1) + antwoord.mid(RekInRecord::kLengte)) + QLatin1Char('\n');
    }
    return out;
}

TEST(Vergelijking, AnswersOfAFixedSeedBatchAreUnchanged)
{
    const QList<Batch> batches = alleBatches();
    QString uitkomst;
    for (int i = 0; i < batches.size(); ++i)
        uitkomst += draaiBatch(i + 1, batches[i]);

    const QString pad = QStringLiteral(KORVEL_TESTDATA "/calculator/vergelijking.txt");
    QFile bestand(pad);
    const QString bewaard = bestand.open(QIODevice::ReadOnly) ? QString::fromLatin1(bestand.readAll()) : QString();
    if (uitkomst == bewaard)
        return;

    // Leave the outcome beside the test for a diff.
    const QString nieuw = QDir::temp().filePath(QStringLiteral("vergelijking.nieuw.txt"));
    QFile n(nieuw);
    if (n.open(QIODevice::WriteOnly | QIODevice::Truncate))
        n.write(uitkomst.toLatin1());
    const QStringList a = uitkomst.split(QLatin1Char('\n'));
    const QStringList b = bewaard.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    ADD_FAILURE() << "the answers differ from line " << i + 1
                  << " on:\n  kept: " << (i < b.size() ? b[i].toStdString() : "(end)")
                  << "\n  now:  " << (i < a.size() ? a[i].toStdString() : "(end)") << "\nthe new outcome is in "
                  << nieuw.toStdString();
}

} // namespace
