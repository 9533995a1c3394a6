// The part of Herlei that a run without a display loads at its first
// message: the texts go to the standard error stream.
#include "base/nederlands.h"
#include "base/terminalmessages.h"
#include "calculator/herleideel.h"
#include "calculator/meldingen/meldingenvia.h"

namespace {

class TekstDeel : public HerleiDeel
{
public:
    TekstDeel() { MaakNederlandsStandaard(); }

    HerleiMeldingen &meldingen() override { return m_meldingen; }
    HerleiVenster *venster() override { return nullptr; }

private:
    TerminalMessages m_messages{QStringLiteral("Herlei")};
    MeldingenVia m_meldingen{m_messages};
};

} // namespace

extern "C" Q_DECL_EXPORT HerleiDeel *HerleiDeelMaken(int *, char **)
{
    return new TekstDeel;
}
