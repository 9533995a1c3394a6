#pragma once

#include "base/tekstafdruk.h"
#include "results/puntenregel.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct AppContext;

// The page of a printed standing: 59 lines upright or 40 lying, 4.3 units
// apart from 10 units down and 10 units in; the first kopregels lines in
// Courier New 12 bold, the rest in the size and weight chosen; a line
// beginning with "+----" is not printed and starts a new page, whose first
// line takes the second position.
Regelopmaak StandAfdrukOpmaak(bool liggend, int kopregels, int lettergrootte, bool vet);

// One championship as the standings need it: its title lines, the number
// of worst flights dropped and its flights in flight-code order (that order
// numbers the flights of every standing).
struct Kampioenschap
{
    QString naam;
    QString kopregel1;
    QString kopregel2;
    int aantalVervallen = 0;
    QStringList vluchtcodes;
};

// The standings of the championships of one mode: they add up the points
// that the flights' points files in the mode's data folder hold, drop the
// worst flights, rank, and build the fixed-width text that the standing
// display shows and prints.
//
// Member standings read one value of "QXPT<code>" (undesignated, designated
// or both) or "QXPH<code>" (the average per loft);
// pigeon standings read "QXDK<code>". A line counts for the own club, and in
// the modes N, Z and S also for the clubs on the mode's list.
//
// A missing points file is asked about ("Puntenbestand niet gevonden"): Yes
// goes on without that flight's points, No stops the standing (the
// operations then give no text). A points field that is not a number throws
// a KorvelError naming the file and the line.
//
// The prefix, the two pigeon filters, the yearling digit and the switches
// are kept from one standing to the next, as the championship window keeps
// them for the whole run.
class Kampioenschapsstanden
{
public:
    explicit Kampioenschapsstanden(AppContext &context);

    // The mode whose data folder holds the points files and whose club line
    // heads the standings.
    void SetGroep(const QString &letter);
    QString GetGroep() const { return m_groep; }
    QString GetDatamap() const { return m_datamap; }

    // ----- what the window sets -----
    void SetPuntenprefix(const QString &prefix) { m_puntenprefix = prefix; }
    QString GetPuntenprefix() const { return m_puntenprefix; }
    void SetKolomPerVlucht(bool aan) { m_kolomPerVlucht = aan; }
    void SetDuifkZonderSlechtste(bool aan) { m_duifkZonderSlechtste = aan; }
    void SetFilterJaarlingen(bool aan) { m_filterJaarlingen = aan; }
    void SetFilterGemarkeerd(bool aan) { m_filterGemarkeerd = aan; }
    bool IsFilterJaarlingen() const { return m_filterJaarlingen; }
    bool IsFilterGemarkeerd() const { return m_filterGemarkeerd; }
    // The yearling digit: the last digit of the ring year.
    void SetJaar(const QString &jaar) { m_jaar = jaar; }
    // The day that decides the ring year of a marked pigeon's digit.
    void SetVandaag(const QDate &vandaag) { m_vandaag = vandaag; }

    // ----- the standings, as the window's buttons ask for them -----
    // Each gives the whole text (title lines, then the report) or nothing
    // when the user stopped at a missing points file; AantalKopregels then
    // says how many leading lines print large.

    // A member standing of one value of the member lines under the prefix.
    std::optional<QStringList> Ledenstand(const Kampioenschap &k, Puntenregel::Waarde waarde, const QString &prefix);
    // The undesignated and designated standings side by side.
    std::optional<QStringList> NaastElkaar(const Kampioenschap &k);
    // The pigeon standing under the filters as they stand.
    std::optional<QStringList> Duivenstand(const Kampioenschap &k);
    // The summed tours: each championship computed on its own, the totals
    // added up and ranked again, without counting line. A championship that
    // the user stopped contributes nothing.
    QStringList TourenLeden(const QList<Kampioenschap> &touren, Puntenregel::Waarde waarde, const QString &kop1,
                            const QString &kop2);
    QStringList TourenNaastElkaar(const QList<Kampioenschap> &touren, const QString &kop1, const QString &kop2);
    QStringList TourenDuiven(const QList<Kampioenschap> &touren, const QString &kop1, const QString &kop2);

    int AantalKopregels() const { return m_aantalKopregels; }

    // ----- the steps, for the operations above and for tests -----
    void MaakKopregels(const QString &kop1, const QString &kop2);
    const QStringList &Kopregels() const { return m_kopregels; }
    bool BerekenLeden(const Kampioenschap &k, Puntenregel::Waarde waarde);
    void MaakLedenRapport(Puntenregel::Waarde waarde, bool metTelregel);
    bool BerekenDuiven(const Kampioenschap &k);
    void MaakDuivenRapport(bool metTelregel);
    const QStringList &Rapport() const { return m_rapport; }
    int AantalVluchten() const { return m_aantalVluchten; }
    int AantalTellend() const { return m_aantalTellend; }

    // One member in a member standing, in ranking order.
    struct LidStand
    {
        std::uint64_t lid = 0; // the Lidnummer's 8 bytes, first byte highest
        int totaal = 0;        // tenths of a point
        std::vector<int> perVlucht;
    };
    // One pigeon in a pigeon standing, in ranking order.
    struct DuifStand
    {
        // The bird's line up to its points: the member's key and the ring.
        std::array<char, Puntenregel::DuifPuntenBegin> sleutel{};
        int totaal = 0;
        int aantal = 0; // counted flights with points
        char teken = 0; // "V" for a hen, a blank, or 0 for none
    };
    const std::vector<LidStand> &Ledenstanden() const { return m_leden; }
    const std::vector<DuifStand> &Duivenstanden() const { return m_duiven; }
    static QString Lidnummer(std::uint64_t lid);

private:
    struct Puntregel;
    bool leesVluchten(const Kampioenschap &k, const QString &prefix, const std::function<void(const Puntregel &)> &neem);
    bool telt(const char *vernr) const;
    bool isGemarkeerd(const char *lid, const char *ring);
    QString naam(const QString &lidnummer);
    void laadNamen();
    void laadMarkeringen();
    void sorteerDuiven();
    void telTourenLeden(const QList<Kampioenschap> &touren, Puntenregel::Waarde waarde);

    AppContext &m_ctx;
    QString m_groep = QStringLiteral("V");
    QString m_datamap = QStringLiteral("Data");
    QString m_puntenprefix = QStringLiteral("QXPT");
    bool m_kolomPerVlucht = false;
    bool m_duifkZonderSlechtste = false;
    bool m_filterJaarlingen = false;
    bool m_filterGemarkeerd = false;
    QString m_jaar;
    QDate m_vandaag;

    QStringList m_kopregels;
    int m_aantalKopregels = 0;
    QString m_kolomkop;
    int m_aantalVluchten = 0;
    int m_vervallen = 0;
    int m_aantalTellend = 1;
    QStringList m_rapport;
    std::vector<LidStand> m_leden;
    std::vector<DuifStand> m_duiven;

    // The clubs whose lines count, 4 bytes each.
    std::vector<std::uint32_t> m_verenigingen;
    // Read once per report and per pigeon standing: the members' names and
    // the marked rings.
    QHash<QString, QString> m_namen;
    QSet<QByteArray> m_gemarkeerd;
};
