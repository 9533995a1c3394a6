// The part of Herlei that a run without a display loads at its first
// message: the texts go to the standard error stream.
#include "calculator/herleideel.h"
#include "calculator/meldingen/meldingenvia.h"
#include "calculator/meldingen/stderrmessages.h"

namespace {

class TekstDeel : public HerleiDeel
{
public:
    HerleiMeldingen &meldingen() override { return m_meldingen; }
    HerleiVenster *venster() override { return nullptr; }

private:
    StderrMessages m_messages;
    MeldingenVia m_meldingen{m_messages};
};

} // namespace

extern "C" Q_DECL_EXPORT HerleiDeel *HerleiDeelMaken(int *, char **)
{
    return new TekstDeel;
}
