#pragma once

// Work cut into parts that are done side by side, on threads of their own.

#include <QtGlobal>

#include <functional>
#include <vector>

// How many parts of at least minstens items each the work of aantal items
// is cut into: at most four, and no more than the machine has processors.
int AantalDelen(qsizetype aantal, qsizetype minstens);

// The borders of delen parts of aantal items, about as large as each other:
// part d holds the items from grenzen[d] up to grenzen[d + 1]. Where samen
// is given, a border moves on past every item that samen(i) keeps with the
// item before it.
std::vector<qsizetype> Grenzen(qsizetype aantal, int delen, const std::function<bool(qsizetype)> &samen = {});

// Runs werk(d) for each part d below delen: the first here, the others on
// threads of their own. Returns once every part has ended; the error of the
// first part in order that failed is thrown then.
void NaastElkaar(int delen, const std::function<void(int)> &werk);
