#pragma once

// Work cut into parts that are done side by side, on threads of their own.

#include <QtGlobal>

#include <functional>
#include <vector>

// How many parts of at least minstens items each the work of aantal items
// is cut into: at most four, and no more than the machine has processors.
// While a VasteDelen lives, the number it holds instead.
int AantalDelen(qsizetype aantal, qsizetype minstens);

// For tests: while it lives, AantalDelen answers delen for work of any size
// on any machine, so that a test meets the borders of the parts on its own
// small work, also where the machine has one processor. It gives back the
// number before it when it ends.
class VasteDelen
{
public:
    explicit VasteDelen(int delen);
    ~VasteDelen();
    VasteDelen(const VasteDelen &) = delete;
    VasteDelen &operator=(const VasteDelen &) = delete;

private:
    int m_vorige;
};

// The borders of delen parts of aantal items, about as large as each other:
// part d holds the items from grenzen[d] up to grenzen[d + 1]. Where samen
// is given, a border moves on past every item that samen(i) keeps with the
// item before it.
std::vector<qsizetype> Grenzen(qsizetype aantal, int delen, const std::function<bool(qsizetype)> &samen = {});

// Runs werk(d) for each part d below delen: the first here, the others on
// threads of their own. Returns once every part has ended; the error of the
// first part in order that failed is thrown then. Where the system starts
// no thread for a part, the parts already started are waited for and its
// error is thrown.
void NaastElkaar(int delen, const std::function<void(int)> &werk);
