#pragma once

#include "masterdata/afstlosp.h"

#include <optional>

class Hoofd;

// The clubs whose members the card per fancier offers in the current mode:
// the own club in mode V, the participating clubs in N, Z and S, none in
// the group modes.
QStringList VerenigingenVoorKaart(const Hoofd &hoofd);

// The card of the member on which tbLeden stands: nine header lines and one
// line per release site marked for the cards (OpAfstandenkaart), in key
// order. Every site is asked for and the answers are matched to the sites by
// their order. The member's coordinate faults (codes 022, 023, 029, 030)
// hold for every site and stop the card at its first marked site. Nothing
// when the member's latitude or longitude is empty (no calculator run).
// tbLosplaatsen ends on its first row. Throws CalculatorError or FileError
// when the calculator gives no answers.
std::optional<Afstandenkaart> BerekenKaartLiefhebber(TDM &dm, CalculatorClient &client);
