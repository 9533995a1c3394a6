#pragma once

#include "calculator/rekrecords.h"
#include "calculator/veld.h"

#include <array>
#include <exception>

// The working values of the calculator: every field of its window FrmHerlei,
// with the field names of that window. The batch fills them from each
// request, the steps read and write them, the answer record is built from
// them, and the window only shows and edits this object. Texts are the
// Windows-1252 bytes of the exchange files.

// The rule sets, by their option index OptMethode(i) in the window.
namespace Methode {
inline constexpr int ImssNf14 = 2;    // "IMSS/NF14"
inline constexpr int NvtTm2017 = 3;   // "NVT tm 2017"
inline constexpr int Nfo18 = 7;       // "NFO18"
inline constexpr int IntZlu2017 = 10; // "INT ZLU 2017"
inline constexpr int Zlu = 11;        // "ZLU"
} // namespace Methode

// The clock types, by their option index OptKlok(i).
namespace Kloktype {
inline constexpr int Mechanisch = 0;   // "Mechanische kl."
inline constexpr int Computer = 1;     // "Computerkl."
inline constexpr int Elektronisch = 2; // "Elec. systseem"
} // namespace Kloktype

inline constexpr int kAantalDagen = 8; // the release day and the seven days after it
inline constexpr const char *kGeenKortsteAfstand = "9999,999999";

// The input fields of the window by their index in TxtEin; the window
// names them "TxtEin(0)" to "TxtEin(28)", of which 12 to 25 are not used.
namespace Ein {
enum Index : int {
    LatLiefhebber = 0, // coordinates: sign, DDMMSS, comma, tenths
    LonLiefhebber = 1,
    Losdatum = 2,          // DD-MM-YYYY
    MinutenNaZonOnder = 3, // the night window starts this many minutes after sunset
    MinutenVoorZonOp = 4,  // and ends this many minutes before sunrise
    Lossing = 5,           // moments: DD-MM-YYYY HH:MM:SS
    LatLosplaats = 6,
    LonLosplaats = 7,
    MKAanslag = 8, // master clock set
    MKAfslag = 9,  // master clock unset
    LKAfslag = 10, // the fancier's clock's own unset reading
    Aankomst = 11,
    Verloop = 26,        // clock deviation in seconds
    MaxVerloop = 27,     // its allowance
    VerloopNaStraf = 28, // the deviation after the penalty
    Aantal = 29
};
} // namespace Ein

struct HerleiState
{
    HerleiState()
    {
        TxtEin[Ein::LonLiefhebber] = "520000";
        TxtEin[Ein::MinutenNaZonOnder] = "30";
        TxtEin[Ein::MinutenVoorZonOp] = "30";
    }

    std::array<Veld, Ein::Aantal> TxtEin;

    Veld TxtAfstand;                             // km, decimal comma, six decimals
    Veld TxtKorsteAfstand = kGeenKortsteAfstand; // the ZLU race's shortest distance in km

    // The eight day rows of the sun and night windows; row 7 is not shown.
    std::array<Veld, kAantalDagen> TxtDatumNeut; // DD-MM-YYYY
    std::array<Veld, kAantalDagen> TxtZonOp;     // HH:MM:SS
    std::array<Veld, kAantalDagen> TxtZonOnder;
    std::array<Veld, kAantalDagen> TxtEindeNeut;    // end of the night window in the morning
    std::array<Veld, kAantalDagen> TxtStartNeut;    // start of the night window in the evening
    std::array<Veld, kAantalDagen> TxtNeutVerschil; // neutralised seconds of night i (0..6)

    Veld TxtZuivTijd; // net arrival DD-MM-YYYY HH:MM:SS
    Veld TxtZuivTijd2;
    Veld TxtZuivereTijd; // net arrival DDMMYYYYHHMMSS.ffffff
    Veld TxtSnelheid;    // speed 1, "#000.0000000" with a decimal comma
    Veld TxtSnelheid2;
    Veld TxtSnelheidMetNeut;
    Veld TxtSnelheidZonderNeut;

    // The highest speeds of the batch before and inside the neutralisation
    // (the window shows them in TxtSnelhVoorNeut and TxtSnelhInNeut).
    double SnelhVoorNeut = 0;
    double SnelhInNeut = 0;

    int OptMethode = Methode::ImssNf14;
    int OptKlok = Kloktype::Mechanisch;
    bool ChkMiddagLossing = false;
    bool ChkZLUvlucht = false;
    bool ChkNF = false;

    // Buttons and the window itself.
    bool Command5Enabled = false; // "Volgende record"
    bool Command6Enabled = true;  // "Start"
    bool Zichtbaar = false;

    // The request in hand and the answer built last; the window's "Volgende
    // record" changes the request's kind.
    RekInRecord Verzoek;
    RekUitRecord Antwoord;
    bool HeeftAntwoord = false; // an answer was built in this run
    int Foutcode = 0;           // answer code of the request in hand
};

// A step failed on its data (a text that is no date, a formula without a
// value); the batch ends the request with the answer code set last.
class RekenFout : public std::exception
{
public:
    const char *what() const noexcept override { return "rekenfout"; }
};

// The calculator ends at once, without answering the remaining requests.
class HerleiEinde : public std::exception
{
public:
    const char *what() const noexcept override { return "einde"; }
};
