#pragma once

struct HerleiState;

// What the speed calculation hands to the rule set of the run, and what the
// rule set hands back. Seconds are doubles; AfstandMM is the distance in
// millimetres.
struct SnelheidGegevens
{
    int Dag = 0;        // window row of the corrected arrival's date
    int Fase = 0;       // 1 daylight on the release day, 2 inside a night window, 3 daylight later
    bool Avond = false; // inside a night window, in its evening part
    double NeutSom = 0;
    double VliegSec = 0;
    double VliegSecBasis = 0;
    double AfstandMM = 0;
    double Correctie = 0;
    double SecTotStartNeut = 0;
    double SecTotEindeNeut = 0;
    double NeutDuur = 0;
    double SecNaStartNeut = 0;
    double UrenNaStartNeut = 0;

    double Snelheid = 0;
    double SnelheidMetNeut = 0;
    double SnelheidZonderNeut = 0;
};

// The speed of the request in the state: entry checks, clock correction, net
// arrival, the arrival's day and phase, the rule set, the speed texts and the
// answer code. A check that fails sets its code and leaves the outputs as
// they were. Steps that meet unreadable data skip their target and go on, so
// nothing here throws.
void RekenSnelheid(HerleiState &state);

// The rule set selected in OptMethode: sets Snelheid and SnelheidMetNeut (0
// where no row of its table applies), may change VliegSec, ChkNF and the
// highest speeds of the batch.
void RekenRegelset(HerleiState &state, SnelheidGegevens &g);
