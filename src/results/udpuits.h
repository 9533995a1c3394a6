#pragma once

#include "base/calculatorclient.h"
#include "results/regelreeks.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <future>
#include <optional>
#include <vector>

class MessageService;

// A stop of the ranking: its message, whose line already stands in the
// report.
class RangschikkingGestopt : public KorvelError
{
public:
    using KorvelError::KorvelError;
};

// Turns one flight's stored clock file ("QXDN" + code) into its ranked
// result: one calculator request per clocked pigeon, the calculator's
// answers ranked by speed, each fancier's birds numbered, and the files
// "~uitslag" (the result lines), "~fouten" (the error report), "~GemAfst"
// (the average distance) and "~Duivinnen" (the hens' rings) in the program
// folder.
//
// The result line sorts as text into the ranking: "<", 9999 minus speed 1,
// the tie-break of two differing net times, compartment and marking number
// in the chosen order, then the member; its fields are those of
// results/uitslagregel.h.
class UdpNaarUits
{
public:
    // Selection: 0 the standard result (a pigeon whose marking number is
    // above its fancier's number basketed in the level gets no request),
    // 1 the arrival list (every clocked pigeon).
    enum Selectie { Standaard = 0, Meldingslijst = 1 };
    // Which of the two numbers breaks a tie within the same second first.
    enum Sortering { Vaknummer = 0, Getekende = 1 };

    UdpNaarUits(MessageService &messages, CalculatorClient &client, const QString &programmamap);

    // The flight file to compute and the level whose number basketed limits
    // the requests and fills the Mee column. Clears everything of an earlier
    // run.
    void SetBestand(const QString &pad, int niveau);
    // The file's bytes, where the caller has them as they were just written:
    // then the computation does not read the file.
    void SetInhoud(QByteArray bytes) { m_inhoud = std::move(bytes); }

    // Reads the file, writes the requests, runs the calculator (with the rule
    // set when given) and ranks its answers. Problems of single records and
    // answers become lines of the report; a stop (an invalid release site,
    // the calculator failing, a net time that is no time) ends with a report
    // line, writes no "~uitslag" and throws RangschikkingGestopt with its
    // message. A flight without a pigeon to compute is told of and gives an
    // empty "~uitslag".
    // intussen, when given, runs while the calculator works (work of the
    // caller that does not need the answers).
    void BerekenUdp(int selectie, int sortering, const std::optional<CalculatorClient::Methode> &methode = std::nullopt,
                    const std::function<void()> &intussen = {});

    // True when this run wrote "~uitslag".
    bool IsUitslagGeschreven() const { return m_uitslagGeschreven; }
    // True when a fatal answer stopped the reading: "~uitslag" then holds
    // only the fanciers read before it.
    bool IsAfgebroken() const { return m_afgebroken; }
    // The lines of "~uitslag" in ranking order and of "~Duivinnen", as
    // bytes valid until the next run, as written. After a stop the lines of
    // "~uitslag" are those of the fanciers read before it, as they were read.
    Regelreeks GetUitslagregels() const { return {m_regels.constData(), m_regelstukken}; }
    Regelreeks GetDuivinregels() const { return {m_duivinnen.constData(), m_duivinstukken}; }
    // The lines of "~fouten" as written.
    const QStringList &GetFouten() const { return m_fouten; }
    // Whether a run writes "~fouten" (so by default). A caller that writes
    // its whole report there itself at the end turns it off: the file is
    // then written once.
    void SetFoutenSchrijven(bool schrijven) { m_foutenSchrijven = schrijven; }
    // Whether a run leaves "~uitslag" being written beside the caller's
    // work (not so by default); the caller then calls WachtOpUitslag before
    // it writes anything of the run's own.
    void SetUitslagNaast(bool naast) { m_uitslagNaast = naast; }
    // Waits for "~uitslag" being written. A write that failed leaves
    // neither it nor "~GemAfst", and throws its error here.
    void WachtOpUitslag();
    // The number of requests written by the last run.
    int GetAantalVerzoeken() const { return int(m_aantalVerzoeken); }

    // The ring number of a pigeon line as the request and the hens' file
    // carry it: the plain number, or for a German ring (country "D") the
    // short form of its prefix and number.
    static QString Ringnummer(QStringView landcode, QStringView voorloopEnNummer);

private:
    void LeesUdp();
    void LeesKopregel(const QString &regel);
    void RekenVlucht(int selectie, int sortering, const std::optional<CalculatorClient::Methode> &methode,
                     const std::function<void()> &intussen);
    void MaakRekIn(int selectie);
    void MaakDuivinnen();
    // Ranks the answers; their bytes are taken as room for the ranked lines.
    void LeesRekUit(int sortering, CalculatorClient::Antwoorden &antwoorden);
    // The work of one part of the requests and of the answers, done side by
    // side with the other parts: each reads what its source holds and
    // writes only its part and the part's room.
    struct Verzoekbron;
    struct Verzoekdeel;
    struct Antwoordbron;
    struct Antwoorddeel;
    static void MaakVerzoeken(const Verzoekbron &bron, Verzoekdeel &werk);
    static void LeesAntwoorden(const Antwoordbron &bron, Antwoorddeel &werk);
    // Puts the ranked lines in their order in ruimte (as ZetOpVolgorde) and
    // writes "~uitslag", the report and "~GemAfst", the average distance of
    // the fanciers' first birds.
    void SchrijfUitslag(QByteArray ruimte, qint64 afstandSom, int eersteDuiven);
    // A fancier's lines (liefhebber, in regels) numbered in their order and
    // added to stukken.
    static void VoegLiefhebberToe(char *regels, std::vector<Regelstuk> &liefhebber, std::vector<Regelstuk> &stukken,
                                  QByteArray &lang);
    // Puts the ranked lines' bytes in their order, each followed by CR LF,
    // in ruimte's memory where it is large enough and no longer shared;
    // true when a line holds a line break.
    bool ZetOpVolgorde(QByteArray ruimte);
    void schrijfFouten();
    QString pad(const QString &naam) const;

    MessageService &m_msg;
    CalculatorClient &m_client;
    QString m_programmamap;

    QString m_bestand;
    QString m_vluchtcode;
    int m_niveau = 1;

    // Record 0: release date ddmmyy, time hhmm, site name and coordinates.
    QString m_losdatum, m_lostijd, m_losplaats, m_losLat, m_losLon;

    // The record lines by their keys: the participant by member, the level
    // by member and level, the clock by member and clock. Of two lines with
    // one key the lower one counts, as a search from the start of a sorted
    // list would find it.
    QHash<QString, QString> m_deelnemers;
    QHash<QString, QString> m_niveaus;
    QHash<QString, QString> m_klokken;
    // The flight file's bytes, and its pigeon lines in them in the order of
    // their walk: member, clock, line. Once the hens' list is made, their
    // room holds the answers.
    QByteArray m_udpBytes;
    QByteArray m_inhoud; // the file's bytes for the next read, given by SetInhoud
    std::vector<Duifregel> m_duiven;

    // The bytes of "~RekIn": the requests and their line ends. Once
    // answered, their room holds the ranked lines.
    QByteArray m_verzoeken;
    qsizetype m_aantalVerzoeken = 0;
    // The hens' lines as Windows-1252 bytes, and where each stands.
    QByteArray m_duivinnen;
    std::vector<Regelstuk> m_duivinstukken;
    // The ranked lines as Windows-1252 bytes (once ranked, one after the
    // other in their order, each followed by CR LF), and where each stands.
    QByteArray m_regels;
    std::vector<Regelstuk> m_regelstukken;
    QStringList m_fouten;
    bool m_uitslagGeschreven = false;
    bool m_afgebroken = false;
    bool m_foutenSchrijven = true;
    bool m_uitslagNaast = false;
    std::future<void> m_uitslagSchrijven; // "~uitslag" being written beside
};
