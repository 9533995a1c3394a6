#pragma once

#include <span>
#include <string>
#include <string_view>

// The two records that the main program and the calculator exchange: the
// request of ~RekIn and the answer of ~RekUit. Each layout is the one table
// of fields below; nothing else in the system counts their columns. Both are
// Windows-1252 text of fixed width followed by CR LF; the calculator keeps
// them as those bytes.

struct RecordVeld
{
    const char *naam;
    int positie;   // first column, 1-based
    int breedte;
};

// A fixed-width text record over a layout. A field is written left-aligned:
// a longer text is cut at the field's width, a shorter one filled with
// blanks on the right.
class VasteRecord
{
public:
    VasteRecord(std::span<const RecordVeld> velden, int lengte);
    VasteRecord(std::span<const RecordVeld> velden, int lengte, std::string_view tekst);

    std::string veld(int index) const { return std::string(stuk(index)); }
    // The field's bytes inside the record.
    std::string_view stuk(int index) const;
    void zetVeld(int index, std::string_view waarde);

    // The record text, exactly its length wide.
    const std::string &tekst() const { return m_tekst; }
    // Replaces the whole record (a shorter text is filled with blanks).
    void zetTekst(std::string_view tekst);
    // The bytes of the record followed by CR LF.
    std::string regel() const { return m_tekst + "\r\n"; }

private:
    std::span<const RecordVeld> m_velden;
    std::string m_tekst;
};

// ---------------------------------------------------------------------------
// The request: 115 characters and CR LF.

namespace RekIn {
enum Veld {
    Soort,          // "0" distance and speed, "2" distance only; "1" and "3" shown in the window
    Lidnummer,      // club (4) and member (4)
    Kenmerk1,       // Kenmerk1..3: the caller's identification of the bird, copied back
    Kenmerk2,
    Kenmerk3,
    Jaar,           // year of every moment below
    LatLiefhebber,  // coordinates: sign, DDMMSS, comma, tenths
    LonLiefhebber,
    LatLosplaats,
    LonLosplaats,
    Lossing,        // moments: DDMMHHMMSS
    MKAanslag,
    MKAfslag,
    LKAfslag,
    Aankomst,
    Kloktype,       // "0" mechanical, "1" computer clock, "2" electronic system
};
} // namespace RekIn

inline constexpr RecordVeld kRekInVelden[] = {
    {"Soort", 1, 1},
    {"Lidnummer", 2, 8},
    {"Kenmerk1", 10, 3},
    {"Kenmerk2", 13, 3},
    {"Kenmerk3", 16, 9},
    {"Jaar", 25, 4},
    {"LatLiefhebber", 29, 9},
    {"LonLiefhebber", 38, 9},
    {"LatLosplaats", 47, 9},
    {"LonLosplaats", 56, 9},
    {"Lossing", 65, 10},
    {"MKAanslag", 75, 10},
    {"MKAfslag", 85, 10},
    {"LKAfslag", 95, 10},
    {"Aankomst", 105, 10},
    {"Kloktype", 115, 1},
};

class RekInRecord : public VasteRecord
{
public:
    static constexpr int kLengte = 115;
    static constexpr int kRecordBytes = 117;   // with CR LF: the stride of ~RekIn

    RekInRecord() : VasteRecord(kRekInVelden, kLengte) {}
    explicit RekInRecord(std::string_view tekst) : VasteRecord(kRekInVelden, kLengte, tekst) {}

    std::string veld(RekIn::Veld v) const { return VasteRecord::veld(v); }
    std::string_view stuk(RekIn::Veld v) const { return VasteRecord::stuk(v); }
    void zetVeld(RekIn::Veld v, std::string_view waarde) { VasteRecord::zetVeld(v, waarde); }
};

// ---------------------------------------------------------------------------
// The answer: 186 characters and CR LF.

namespace RekUit {
enum Veld {
    Verzoek,        // the request's 115 characters
    Afstand,        // km: 4 digits, decimal comma, 6 digits
    Snelheid1,      // m/min, the same form
    ZuivereTijd1,   // net arrival: DDMMHHMMSS.ffffff
    Foutcode,       // three digits, 000 when computed
    Snelheid2,
    ZuivereTijd2,
    NFVlag,         // "N" when a neutralisation factor was applied
};
} // namespace RekUit

inline constexpr RecordVeld kRekUitVelden[] = {
    {"Verzoek", 1, 115},
    {"Afstand", 116, 11},
    {"Snelheid1", 127, 11},
    {"ZuivereTijd1", 138, 17},
    {"Foutcode", 155, 3},
    {"Snelheid2", 158, 11},
    {"ZuivereTijd2", 169, 17},
    {"NFVlag", 186, 1},
};

class RekUitRecord : public VasteRecord
{
public:
    static constexpr int kLengte = 186;
    static constexpr int kRecordBytes = 188;

    RekUitRecord() : VasteRecord(kRekUitVelden, kLengte) {}
    explicit RekUitRecord(std::string_view tekst) : VasteRecord(kRekUitVelden, kLengte, tekst) {}

    std::string veld(RekUit::Veld v) const { return VasteRecord::veld(v); }
    std::string_view stuk(RekUit::Veld v) const { return VasteRecord::stuk(v); }
    void zetVeld(RekUit::Veld v, std::string_view waarde) { VasteRecord::zetVeld(v, waarde); }

    // Lidnummer of the request that the answer carries.
    std::string_view lidnummer() const;
};
