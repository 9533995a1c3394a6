#pragma once

#include "calculator/bestanden.h"
#include "calculator/herleimeldingen.h"
#include "calculator/herleistate.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The calculator's one run: the start-up from Herlei.CFG and the method line
// of RekIn.cfg, the start guard, the batch over ~RekIn into ~RekUit, at most
// one second pass under "NFO18", and the end. All files lie in the current
// folder (the program folder).
class HerleiBatch
{
public:
    explicit HerleiBatch(HerleiMeldingen &meldingen, HerleiVenster *venster = nullptr);
    ~HerleiBatch();

    HerleiState &state() { return m_state; }
    const HerleiState &state() const { return m_state; }
    HerleiMeldingen &meldingen() { return m_meldingen; }

    // The whole run, the program's start (the window's Form_Load): returns
    // when the program ends.
    void Draai();

    // The start-up: the kind of office from Herlei.CFG, the rule set and
    // night minutes from the method line of RekIn.cfg; ends in StartBatch.
    void Opstarten();
    // Runs the batch once per start-up (the guard of the Start button's
    // focus), or says the request file is missing or incomplete.
    void StartBatch();
    // The batch over every request of ~RekIn into ~RekUit, and the second
    // pass when a night bird was fastest.
    void BeantwoordVerzoeken();
    // Builds the answer record of the request in hand from the state.
    void BouwAntwoord();
    // "Volgende record": the request in hand goes on ("3" becomes "2", any
    // other kind "0").
    void VolgendVerzoek();
    // The steps of the window's buttons, in the order in which a request
    // runs them.
    enum class Stap { ZonTijden, Afstand, Snelheid, Aantal };
    // Steps that the user starts in the shown window, on its fields as they
    // stand, one after the other until one fails. A step's failure stands as
    // the request's answer code until that step ends well again, the first
    // in this order when several stand, as a batch that stopped at it would
    // answer. While a code stands the speed results are empty, since an
    // answer with a code carries no speed (but for the extreme deviation).
    // The text of a failed step's code is shown, and that of a standing code
    // that empties a speed just computed. A distance from a text that has
    // not even the form of a coordinate is refused with a message and not
    // computed. The speed needs moments that read as such, as a request's
    // do. True when the last step ran and ended well.
    bool VensterStappen(std::initializer_list<Stap> stappen);
    // The window was closed: the answers so far are written out, the files
    // closed, and the program ends as soon as the batch regains control, the
    // remaining requests unanswered.
    void VensterGesloten();

    bool isBeeindigd() const { return m_beeindigd; }
    bool isRekenafdeling() const { return m_isRekenafdeling; }

    class Dagen;

private:
    enum class Afloop { Klaar, Gestopt };

    void verwerkVerzoek(std::string_view verzoek);
    Afloop verzoekStappen();
    bool vensterStap(Stap stap);
    bool coordinatenVoorAfstand();
    void wisSnelheid();
    bool zetMomenten();
    void meldingsregel();
    void schrijfAntwoord();
    void kortsteAfstandUitMethode();
    void vraagKortsteAfstand();
    void toon(bool zichtbaar);
    void verwerkGebeurtenissen();
    void kanNietSchrijven(const std::string &naam, const std::string &reden);
    void uitvoerMislukt(const std::string &reden);
    char soort() const { return m_state.Verzoek.tekst()[0]; }

    HerleiMeldingen &m_meldingen;
    HerleiVenster m_zonderVenster;
    HerleiVenster *m_venster;
    HerleiState m_state;
    Bestand::Uitvoer m_uitvoer;
    std::unique_ptr<Dagen> m_dagen;
    // The computed distance met last and its answer field.
    std::optional<Veld::Eenheden> m_vorigeAfstand;
    std::string m_vorigAfstandVeld;
    // The answer code each window step left on the request in hand.
    std::array<int, std::size_t(Stap::Aantal)> m_stapCodes{};
    bool m_startVlag = false;
    bool m_isRekenafdeling = false;
    bool m_zonTijdenBerekend = false;
    bool m_tweedeRunGedaan = false;
    bool m_beeindigd = false;
    bool m_gesloten = false;
};

// The calculator's own message for an answer code (shown for requests of
// kind "1"); empty for a code that has none.
std::string HerleiFoutTekst(int code);
