#pragma once

#include "calculator/herleimeldingen.h"

// The parts of the program Herlei that need Qt. A batch run shows nothing
// and loads none of them; the program loads one at the first message or
// window it needs: "HerleiVenster" (Qt Widgets: message boxes and the
// window) with a display, "HerleiTekst" (Qt Core: messages on the standard
// error stream) without one. Each is a library beside the program that
// exports HerleiDeelMaken.
class HerleiDeel
{
public:
    virtual ~HerleiDeel() = default;
    virtual HerleiMeldingen &meldingen() = 0;
    // The calculator window; none in the part without a display.
    virtual HerleiVenster *venster() = 0;
};

// Makes the part; argc and argv are the program's own and outlive it.
extern "C" {
using HerleiDeelMakenFunctie = HerleiDeel *(int *argc, char **argv);
}
inline constexpr char kHerleiDeelMaken[] = "HerleiDeelMaken";
