#pragma once

#include "calculator/getallen.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// One field of the calculator's window: what the window shows is its text,
// what the steps read is what that text reads as. Either side may be set.
//
// A step that computes a value (a moment, a date, a time of day, a whole
// number, a number in a fixed format) stores the value; its text is written
// only when somebody asks for it, exactly as the field would show it, and
// every reading of the field gives what reading that text would give. The
// window and the files set texts; a text remembers what it reads as once it
// has been read. So the batch keeps numbers as numbers and moments as
// seconds, and the rules that are defined on a field's text still hold.
class Veld
{
public:
    Veld() = default;
    Veld(std::string_view tekst) { zetTekst(tekst); }
    Veld(const char *tekst) { zetTekst(tekst); }
    Veld &operator=(std::string_view tekst)
    {
        zetTekst(tekst);
        return *this;
    }
    Veld &operator=(const char *tekst) { return *this = std::string_view(tekst); }
    Veld &operator=(const std::string &tekst) { return *this = std::string_view(tekst); }

    void zetTekst(std::string_view tekst);
    void leeg() { zetTekst({}); }

    // A moment, shown "DD-MM-YYYY HH:MM:SS".
    void zetMoment(Moment m);
    // A date (day number), shown "DD-MM-YYYY".
    void zetDatum(std::int64_t dag);
    // A time of day in seconds, shown "HH:MM:SS"; it wraps at midnight as
    // the text does.
    void zetTijd(std::int64_t seconden);
    // A whole number, shown without leading zeros.
    void zetGeheel(std::int64_t n);
    // A number shown with at least minCijfers integer digits and exactly
    // decimalen decimals behind the decimal comma (vastFormaat).
    void zetGetal(double x, int minCijfers, int decimalen);
    // A net arrival: the moment's digits DDMMYYYYHHMMSS, a point and six
    // digits of the fraction of its second.
    void zetNettoTijd(Moment m, std::int64_t miljoensten);

    const std::string &tekst() const;
    // The text, for the readers of texts (getallen.h).
    operator std::string_view() const { return tekst(); }
    // Empty once the blanks around it are removed.
    bool isLeeg() const;

    std::optional<Moment> moment() const;
    std::optional<std::int64_t> datum() const;
    std::optional<int> tijd() const;
    double voorloopGetal() const;
    double getalOf0() const;

    // A number set with zetGetal whose rounded value fits exactly: its units
    // of 10^-decimalen and the number of decimals. Nothing for any other
    // field.
    struct Eenheden
    {
        std::int64_t eenheden;
        int decimalen;
    };
    std::optional<Eenheden> eenheden() const;

    // The moment set with zetMoment, whatever its text reads as.
    std::optional<Moment> gezetMoment() const
    {
        return m_bron == Bron::Moment ? std::optional<Moment>(m_waarde) : std::nullopt;
    }

    // A net arrival set with zetNettoTijd.
    struct NettoTijd
    {
        Moment moment;
        std::int64_t miljoensten;
    };
    std::optional<NettoTijd> nettoTijd() const;

    bool operator==(std::string_view t) const { return tekst() == t; }
    bool operator==(const char *t) const { return tekst() == t; }
    bool operator==(const Veld &ander) const { return tekst() == ander.tekst(); }

private:
    enum class Bron : std::uint8_t { Tekst, Moment, Datum, Tijd, Geheel, Getal, NettoTijd };
    // Readings of a text, worked out once.
    enum Gelezen : std::uint8_t {
        GelezenMoment = 1,
        GelezenDatum = 2,
        GelezenTijd = 4,
        GelezenVoorloop = 8,
        GelezenGetal = 16,
        TekstGemaakt = 32,
        EenhedenBekend = 64,
    };

    void zetBron(Bron bron);
    void maakEenheden() const;

    Bron m_bron = Bron::Tekst;
    std::int8_t m_minCijfers = 0;
    std::int8_t m_decimalen = 0;
    mutable std::uint8_t m_gelezen = TekstGemaakt;
    mutable bool m_heeftEenheden = false;
    std::int64_t m_waarde = 0; // the moment, day, second, whole number; the fraction of a net arrival
    Moment m_moment = 0;       // the moment of a net arrival
    double m_getal = 0;
    mutable std::int64_t m_eenheden = 0;
    mutable std::optional<std::int64_t> m_leesMoment;
    mutable std::optional<std::int64_t> m_leesDatum;
    mutable std::optional<int> m_leesTijd;
    mutable double m_leesVoorloop = 0;
    mutable double m_leesGetal = 0;
    mutable std::string m_tekst;
};

inline std::ostream &operator<<(std::ostream &os, const Veld &v)
{
    return os << '"' << v.tekst() << '"';
}
