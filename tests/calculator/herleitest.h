#pragma once

#include "base/cp1252.h"
#include "calculator/herleistate.h"
#include "calculator/meldingen/meldingenvia.h"
#include "calculator/rekrecords.h"
#include "recordingmessages.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The tests' message recorder, handed to the calculator as its messages.
class TestMeldingen : public RecordingMessages
{
public:
    operator HerleiMeldingen &() { return m_via; }

private:
    MeldingenVia m_via{*this};
};

// A field's text as the window shows it.
inline QString tekstVan(const Veld &v)
{
    return decodeCp1252(QByteArray::fromStdString(v.tekst()));
}

inline bool operator==(const Veld &v, const QString &t)
{
    return tekstVan(v) == t;
}

// Requests as the main program writes them, and the answers read back. The
// defaults are the worked case: loft 52°00'N 5°00'E, site 50°48'N 4°21'E
// (140,960688 km), released 05-08-2017 07:00:00, clock set 04-08 20:00:00
// and unset 05-08 20:00:00 by the master clock, 20:00:05 by its own,
// arrival 10:00:00, a mechanical clock.
struct Verzoek
{
    QString soort = QStringLiteral("0");
    QString lidnummer = QStringLiteral("12340001");
    QString kenmerk = QStringLiteral("K01K02KENMERK03");
    QString jaar = QStringLiteral("2017");
    QString latLiefhebber = QStringLiteral("+520000,0");
    QString lonLiefhebber = QStringLiteral("+050000,0");
    QString latLosplaats = QStringLiteral("+504800,0");
    QString lonLosplaats = QStringLiteral("+042100,0");
    QString lossing = QStringLiteral("0508070000");
    QString mkAanslag = QStringLiteral("0408200000");
    QString mkAfslag = QStringLiteral("0508200000");
    QString lkAfslag = QStringLiteral("0508200005");
    QString aankomst = QStringLiteral("0508100000");
    QString kloktype = QStringLiteral("0");

    RekInRecord record() const
    {
        const auto b = [](const QString &t) { return encodeCp1252(t).toStdString(); };
        RekInRecord r;
        r.zetVeld(RekIn::Soort, b(soort));
        r.zetVeld(RekIn::Lidnummer, b(lidnummer));
        r.zetVeld(RekIn::Kenmerk1, b(kenmerk.mid(0, 3)));
        r.zetVeld(RekIn::Kenmerk2, b(kenmerk.mid(3, 3)));
        r.zetVeld(RekIn::Kenmerk3, b(kenmerk.mid(6, 9)));
        r.zetVeld(RekIn::Jaar, b(jaar));
        r.zetVeld(RekIn::LatLiefhebber, b(latLiefhebber));
        r.zetVeld(RekIn::LonLiefhebber, b(lonLiefhebber));
        r.zetVeld(RekIn::LatLosplaats, b(latLosplaats));
        r.zetVeld(RekIn::LonLosplaats, b(lonLosplaats));
        r.zetVeld(RekIn::Lossing, b(lossing));
        r.zetVeld(RekIn::MKAanslag, b(mkAanslag));
        r.zetVeld(RekIn::MKAfslag, b(mkAfslag));
        r.zetVeld(RekIn::LKAfslag, b(lkAfslag));
        r.zetVeld(RekIn::Aankomst, b(aankomst));
        r.zetVeld(RekIn::Kloktype, b(kloktype));
        return r;
    }

    // The request as a line of ~RekIn.
    QByteArray regel() const { return QByteArray::fromStdString(record().regel()); }
};

inline void schrijfBestand(const QString &naam, const QByteArray &bytes)
{
    QFile f(naam);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QByteArray leesBestand(const QString &naam)
{
    QFile f(naam);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline void schrijfVerzoeken(const QList<Verzoek> &verzoeken)
{
    QByteArray bytes;
    for (const Verzoek &v : verzoeken)
        bytes += v.regel();
    schrijfBestand(QStringLiteral("~RekIn"), bytes);
}

inline void schrijfMethode(const QString &regel)
{
    schrijfBestand(QStringLiteral("RekIn.cfg"), encodeCp1252(regel) + "\r\n");
}

// The answer records of ~RekUit; fails the test when the file is not made
// of whole 188-byte records ending in CR LF.
inline QList<RekUitRecord> leesAntwoorden()
{
    const QByteArray bytes = leesBestand(QStringLiteral("~RekUit"));
    QList<RekUitRecord> out;
    EXPECT_EQ(bytes.size() % RekUitRecord::kRecordBytes, 0) << "~RekUit holds a partial record";
    for (qsizetype i = 0; i + RekUitRecord::kRecordBytes <= bytes.size(); i += RekUitRecord::kRecordBytes) {
        EXPECT_EQ(bytes.mid(i + RekUitRecord::kLengte, 2), QByteArray("\r\n"));
        out << RekUitRecord(std::string_view(bytes.constData() + i, RekUitRecord::kLengte));
    }
    return out;
}
