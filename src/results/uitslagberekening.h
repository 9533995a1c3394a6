#pragma once

#include "base/calculatorclient.h"
#include "results/udpuits.h"
#include "results/uitslagrij.h"
#include "udp/tudp.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <vector>

struct AppContext;
class ProgressSink;

// The computation of one flight's result, as the result window and the
// silent checks run it: the stored flight file is loaded and written back in
// the program's own form, the calculator ranks the clocked pigeons, the
// level is totalled, and the work table "TmpUitsl.db" is filled with the
// prize birds (prize count, pigeon selection, portion, places, group places
// taken over), their points and the per-flight points files.
//
// Every stop ends with a line in the error report, so a caller that
// computes silently (the W export, the send) refuses the flight when the
// report has lines. A stop is thrown as KorvelError once the report is
// written; the warnings after which the computation goes on are shown
// through the message service, silent or not.
class UitslagBerekening
{
public:
    explicit UitslagBerekening(AppContext &context);
    ~UitslagBerekening();
    UitslagBerekening(const UitslagBerekening &) = delete;
    UitslagBerekening &operator=(const UitslagBerekening &) = delete;

    // Where the status texts of the steps go; nullptr for nowhere.
    void SetVoortgang(ProgressSink *voortgang) { m_voortgang = voortgang; }
    // Where the calculator is looked for after the program folder (empty:
    // beside the running program).
    void SetProgrammaBestanden(const QString &map) { m_programmaBestanden = map; }

    // Takes the mode, its folder and level, recreates "TmpUitsl.db" empty
    // and empties the error report.
    void InitUitslagModule();
    // The flight to compute; a code without a release row leaves none.
    void SetVluchtcode(const QString &code);
    const QString &GetVluchtcode() const { return m_vluchtcode; }

    // The whole computation. The flag tells a shown computation from a silent
    // check; both run the same steps. A stop throws KorvelError after the
    // report (and "~fouten") holds its line; the state getters below then
    // tell what was done.
    void BerekenUitslag(bool toon);
    void HerberekenUitslag() { BerekenUitslag(true); }

    // ----- the state of the last computation -----
    // Code, release site and release date of the flight.
    const QString &GetVluchtTekst() const { return m_vluchtTekst; }
    // The error report: the computation's own lines ("~fouten"), then the
    // problems of reading the flight file.
    const QStringList &GetFoutrapport() const { return m_rapport; }
    // The flight had no pigeon to compute ("Geen gegevens voor berekening
    // vlucht" was shown): its result is empty, though the report may be.
    bool IsZonderGegevens() const { return m_zonderGegevens; }
    // Why such a flight is logged as not computed by the runs over many
    // flights or groups.
    static QString NietBerekendZonderGegevens()
    {
        return QStringLiteral("Niet berekend: geen gegevens voor berekening (geen duif met een aankomst om te "
                              "berekenen).");
    }
    // The report tab comes first when the report has lines.
    bool IsFoutenTabActief() const { return !m_rapport.isEmpty(); }
    const QString &GetGroep() const { return m_groep; }
    const QString &GetDatamap() const { return m_datamap; }
    int GetNiveau() const { return m_niveau; }
    // The poule tabs belong to the modes V and S.
    bool HeeftPoules() const { return m_groep == QLatin1String("V") || m_groep == QLatin1String("S"); }
    int GetAantalDuiven() const { return m_aantalDuiven; }
    int GetAantalDeelnemers() const { return m_aantalDeelnemers; }
    int GetAantalPrijzen() const { return m_aantalPrijzen; }
    const QString &GetSnelheidLaatstePrijs() const { return m_snelheidLaatstePrijs; }
    const QString &GetGroepDuiven() const { return m_groepDuiven; }
    // Group places and points of the groups are part of this result.
    bool IsGroepsplaatsenOvernemen() const { return m_groepsplaatsenOvernemen; }
    TUdp &GetUdp() { return m_udp; }
    // The texts of the tabs "Series", "Prijsverdeling" and "Betaalstaat"
    // (modes V and S; empty when the computation stopped before the poules).
    const QStringList &GetSerieRegels() const { return m_serieRegels; }
    const QStringList &GetPrijsverdelingRegels() const { return m_prijsverdelingRegels; }
    const QStringList &GetBetaalstaatRegels() const { return m_betaalstaatRegels; }
    // Whether those lists hold more than their headings: a won series, a
    // prize of a poule or what is left of its pot, a participant. Their
    // headings are written whatever the flight won; alone they are nothing
    // to print.
    bool HeeftSerieRegels() const { return m_metSeries; }
    bool HeeftPrijsverdelingRegels() const { return m_metPrijzen; }
    bool HeeftBetaalstaatRegels() const { return m_metDeelnemers; }
    // The heading line of the club on the poule tabs.
    QString GetClubKop() const;

    // ----- the rules, one by one -----
    // floor(pigeons / ratio + a): a is 0.9 in single precision (rounding from
    // x,1 up, item 0) or 0.5 (from x,5 up, item 1).
    static int BerekenAantalPrijzen(int duiven, int prijsverhouding, int afronding);
    // The ranked lines of the birds that count in the selection by marking:
    // those whose marking number ("Get") is at most the member's number
    // basketed ("Mee"), their indexes in order into gekozen. Returns -1, or
    // the index of the last line whose Get or Mee is no number (gekozen then
    // empty).
    static qsizetype KiesMeeVoorGetekend(const Regelreeks &regels, std::vector<qsizetype> &gekozen);
    // The portion: a bird is within it when its order among its fancier's
    // birds is at most floor(percentage * Mee / 100 + 0.9) + extra birds,
    // and at least the minimum.
    bool BinnenPortie(int volgorde, int mee) const;
    // Whether the portion rule looks at this member's birds: for the clubs
    // that fly a portion with a few of their members only, just those.
    static bool PortieGeldtVoor(const QString &eigenVereniging, const QString &lidnummer);
    // The place of the next bird of the fancier on which "TmpUitsl.db"
    // stands, 0 when there is none.
    int GetVolgendePlaatscijfer();
    // Gathers the group places of the groups A to D of this flight into
    // "~GroepPl.db" (first group and first line win) and the summary of
    // birds per group.
    void LaadGroepsplaatsen();
    // Stores on each fancier's fastest bird in "TmpUitsl.db" the number of
    // his birds with a place (0 for none).
    void TelPrijzenPerLiefhebber();
    // The count of the last TelPrijzenPerLiefhebber for the fancier.
    int GetAantalPrijzen(const QString &vernr, const QString &lidnr) const;
    // The step after the ranking: the prize count from the level's totals
    // (TUdp::BerekenTotalen), then the ranked lines (in ranking order; the
    // hens' lines as "~Duivinnen" has them) become the rows of
    // "TmpUitsl.db" and "~PlaatsCijfers.db", both open, with their places,
    // points and poules, and the points files are written.
    void LaadUitslag(const QStringList &regels, bool uitslagBerekend, bool afgebroken, const QStringList &duivinnen);

private:
    // The hens by member and ring as the hens' list has them: views into
    // that list's bytes, which outlive the load.
    using Hennen = QSet<QByteArrayView>;
    static Hennen HennenVan(const Regelreeks &duivinnen);
    // voorPunten, when given, runs once the rows are made, before anything
    // is written.
    void laadUitslag(const Regelreeks &regels, bool uitslagBerekend, bool afgebroken, const Hennen &hennen,
                     const std::function<void()> &voorPunten = {});
    struct Groepsplaats
    {
        QString groep;
        int plaats = 0;
        int punten = 0;
    };

    void pijplijn(bool &gelezen);
    // The steps of pijplijn before the calculator, each stopping the
    // computation (stop) where the flight cannot be computed.
    // The flight's release, with the date and time it needs.
    void leesLossing();
    // The flight file of the mode's folder (found whatever its case).
    QString zoekVluchtbestand();
    // The flight file loaded and written back in the program's own form,
    // which the ranking reads: the bytes written. gelezen is set once the
    // file was read, also when the computation stops after that.
    QByteArray laadVlucht(const QString &bestand, bool &gelezen);
    // The release's earliest allowed arrival written for the calculator
    // (no file without one), and how it computes distances.
    CalculatorClient::Methode lossingVoorRekenaar();
    // Waits until the files of an earlier computation are gone.
    void wachtOpOpruimen();
    // "TmpUitsl.db" emptied and "~PlaatsCijfers.db" made anew.
    void maakWerktabellen();
    // The points of the rows; the flight's points files are written, or
    // removed when bestanden is false.
    void BerekenPunten(std::vector<UitslagRij> &rijen, bool bestanden);
    // The poules, the prize distribution and the payment statement.
    void BerekenPoules(std::vector<UitslagRij> &rijen);
    // What the poules and the payment statement read of the tables: the
    // flight's participants, the stakes, the members' names and the costs.
    struct PouleBronnen;
    std::unique_ptr<PouleBronnen> leesPouleBronnen();
    void schrijfRijen(const std::vector<UitslagRij> &rijen);
    // A line of the report for a message: its line breaks become blanks.
    void rapporteer(const QString &melding);
    // A message after which the computation goes on, with its report line.
    void meld(const QString &melding);
    // The end of the computation: the report line, then the message thrown
    // (as told already when gemeld is set).
    [[noreturn]] void stop(const QString &melding, bool gemeld = false);
    void status(const QString &tekst);
    QString inProgrammamap(const QString &naam) const;
    QString inDatamap(const QString &naam) const;

    AppContext &m_ctx;
    ProgressSink *m_voortgang = nullptr;
    QString m_programmaBestanden;
    TUdp m_udp;

    QString m_vluchtcode;
    QString m_groep = QStringLiteral("V");
    QString m_datamap = QStringLiteral("Data");
    int m_niveau = 1;
    QString m_udpBestand;
    QString m_vluchtTekst;
    int m_aantalDuiven = 0;
    int m_aantalDeelnemers = 0;
    int m_aantalPrijzen = 0;
    QString m_snelheidLaatstePrijs;
    bool m_groepsplaatsenOvernemen = false;
    bool m_zonderGegevens = false;
    QString m_groepDuiven;
    QHash<QString, Groepsplaats> m_groepsplaatsen; // by ring
    // The fancier's birds with a place beyond his fastest, by club, member
    // and order. Club and member are fields of a ranked line, four
    // characters at most, held in the key itself with their lengths.
    struct PlaatsSleutel
    {
        PlaatsSleutel(QStringView vernr, QStringView lidnr, int snelste);
        quint64 vernr = 0;
        quint64 lidnr = 0;
        int lengtes = 0;
        int snelste = 0;
        friend bool operator==(const PlaatsSleutel &a, const PlaatsSleutel &b)
        {
            return a.vernr == b.vernr && a.lidnr == b.lidnr && a.lengtes == b.lengtes && a.snelste == b.snelste;
        }
        friend size_t qHash(const PlaatsSleutel &s, size_t seed = 0)
        {
            return qHash((s.vernr * 0x9E3779B97F4A7C15ULL) ^ (s.lidnr + quint64(s.lengtes) * 0x100000001B3ULL) ^
                             (quint64(s.snelste) << 40),
                         seed);
        }
    };
    QHash<PlaatsSleutel, int> m_plaatsCijfers;
    QHash<QString, int> m_prijzenPerLid;
    // The poules' tables, read while the calculator worked; none when not
    // read then or when used.
    std::unique_ptr<PouleBronnen> m_pouleBronnen;
    // The files of an earlier computation being removed.
    std::future<void> m_opruimen;

    QStringList m_engineFouten; // the ranking's own report lines
    QStringList m_eigenFouten;  // the lines of the steps around it
    QStringList m_rapport;
    QStringList m_serieRegels;
    QStringList m_prijsverdelingRegels;
    QStringList m_betaalstaatRegels;
    bool m_metSeries = false;
    bool m_metPrijzen = false;
    bool m_metDeelnemers = false;
};

// The silent check before a flight leaves the program (the W export, the
// send): computes the flight's result as the result window would and returns
// its error report; an empty report means the flight computed without
// remark. A stop is not shown here: its line is in the report, which the
// caller shows.
QStringList ControleerUitslag(AppContext &context, const QString &vluchtcode);
