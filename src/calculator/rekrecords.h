#pragma once

#include "base/rekvelden.h"

#include <span>
#include <string>
#include <string_view>

// The two records that the main program and the calculator exchange: the
// request of ~RekIn and the answer of ~RekUit, over the layouts of
// "base/rekvelden.h". Both are Windows-1252 text of fixed width followed by
// CR LF; the calculator keeps them as those bytes.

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

class RekInRecord : public VasteRecord
{
public:
    static constexpr int kLengte = 115;
    static constexpr int kRecordBytes = 117; // with CR LF: the stride of ~RekIn

    RekInRecord() : VasteRecord(kRekInVelden, kLengte) {}
    explicit RekInRecord(std::string_view tekst) : VasteRecord(kRekInVelden, kLengte, tekst) {}

    std::string veld(RekIn::Veld v) const { return VasteRecord::veld(v); }
    std::string_view stuk(RekIn::Veld v) const { return VasteRecord::stuk(v); }
    void zetVeld(RekIn::Veld v, std::string_view waarde) { VasteRecord::zetVeld(v, waarde); }
};

// ---------------------------------------------------------------------------
// The answer: 186 characters and CR LF.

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
