#pragma once

#include "base/errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class Launcher;

// The calculator gave no usable answers: it is missing, could not be
// started, was stopped or ran past its time limit, left no answer file or
// fewer answers than it was asked for, or an answer that is no answer to its
// request. The text says which (and names the first bad answer), in Dutch,
// on one line, for a message box or an error-report line.
class CalculatorError : public KorvelError
{
public:
    using KorvelError::KorvelError;
};

// The one way in which Korvel asks the calculator Herlei for distances and
// speeds. Both programs meet only through files in the program folder:
// "~RekIn" (requests of 115 characters), "RekIn.cfg" (the rule set of a
// speed calculation) and "~RekUit" (answers of 186 characters, one per
// request, in request order).
//
// Every call starts clean: "~RekIn" and "~RekUit" of an earlier call are
// removed first, so an answer file that the calculator did not write in this
// call is never read. The calculator ends by itself; its exit code means
// nothing, so the answers are judged by their file alone. A calculator that
// was stopped halfway leaves only whole records, so their number is the only
// sign of it. Every answer must carry the answer code of a number of the
// calculator's code table and repeat its request's member and bird (the
// characters 2-24); one that does not makes all answers unusable, since the
// answers are matched to the requests by their order alone.
//
// The calculator runs with the launcher's waiting window and "Stoppen", and
// is ended when it runs longer than its time limit: a fixed part and a part
// per request, far more than the calculator needs on any machine, so that
// only a calculator that hangs runs into it.
class CalculatorClient
{
public:
    // The rule set of a speed calculation: the release kind and the race's
    // shortest distance, written to "RekIn.cfg" as SchrijfRekIn does.
    struct Methode
    {
        int soort = 0;
        QString kortsteAfstand;
    };

    // programmamap: the program folder, which holds the exchange files and is
    // the calculator's working folder. programmaBestanden: the folder of the
    // running program's own executables (empty: that of the running program),
    // where the calculator is looked for when the program folder lacks it.
    CalculatorClient(Launcher &launcher, const QString &programmamap, const QString &programmaBestanden = QString());

    // The calculator's full path as the start-up check finds it: the program
    // folder first, then beside the running program; empty when neither
    // holds it.
    static QString ZoekRekenprogramma(const QString &programmamap, const QString &programmaBestanden);
    QString Rekenprogramma() const { return ZoekRekenprogramma(m_programmamap, m_programmaBestanden); }

    // One call of the calculator. Each request must be exactly 115
    // characters. Writes "RekIn.cfg" first when a method is given (the
    // distance-only callers leave it as it is). Returns the answers, one per
    // request in the same order, each 186 characters. No request: nothing is
    // started and nothing is returned.
    //
    // Throws CalculatorError when the calculator is missing, cannot be
    // started, is stopped by the user or by the time limit, leaves no
    // "~RekUit", a different number of answers than requests or an answer
    // that is none (see above); FileError when an exchange file cannot be
    // removed or written.
    //
    // intussen, when given, runs in this program while the calculator works;
    // it runs only when the calculator was started.
    QStringList Reken(const QStringList &verzoeken, const std::optional<Methode> &methode = std::nullopt,
                      const std::function<void()> &intussen = {});

    // The answers of a call as the bytes of "~RekUit": answer i is the
    // kAntwoordLengte Windows-1252 bytes of at(i).
    struct Antwoorden
    {
        QByteArray bytes;
        std::vector<qsizetype> begin;
        qsizetype size() const { return qsizetype(begin.size()); }
        QByteArrayView at(qsizetype i) const
        {
            return QByteArrayView(bytes).sliced(begin[std::size_t(i)], kAntwoordLengte);
        }
    };

    // Reken for requests that are already the bytes of "~RekIn": aantal
    // records of kVerzoekLengte Windows-1252 bytes, each followed by CR LF.
    // Checks and throws as Reken does.
    // ruimte, when given, is asked once the calculator has ended well for
    // memory whose bytes are done with, to read the answers into.
    Antwoorden RekenBytes(const QByteArray &verzoeken, qsizetype aantal,
                          const std::optional<Methode> &methode = std::nullopt,
                          const std::function<void()> &intussen = {}, const std::function<QByteArray()> &ruimte = {});

    // Removes "~RekIn" and "~RekUit" of an earlier call in the program
    // folder as far as it can, for a caller that wants them gone before its
    // call: a large one takes long to remove. The call itself still makes
    // sure they are gone. Touches nothing else: it may run on a thread of
    // its own.
    static void RuimVorigeOp(const QString &programmamap);

    // Writes the calculator's method file "RekIn.cfg" in map (the current
    // folder, which is the program folder, when map is empty): one line "OL"
    // (kind 1), "ML" (kind 2), "ZLU" + the shortest distance padded with zeros
    // in front to at least 7 characters (kind 3), "NVT" (any other kind).
    // Written whole or not at all; throws FileError when it cannot be written.
    static void SchrijfRekIn(int soort, const QString &kortsteAfstand, const QString &map = QString());

    static constexpr int kVerzoekLengte = 115;
    static constexpr int kAntwoordLengte = 186;

    // The time limit of a run: basis plus perVerzoek for every request.
    void SetTijdslimiet(std::chrono::milliseconds basis, std::chrono::milliseconds perVerzoek)
    {
        m_basis = basis;
        m_perVerzoek = perVerzoek;
    }
    std::chrono::milliseconds Tijdslimiet(qsizetype verzoeken) const { return m_basis + m_perVerzoek * verzoeken; }

    // Whether the code (characters 155-157 of an answer) is one the
    // calculator gives: three digits of a number in its code table.
    static bool IsAntwoordcode(QStringView code);

private:
    QString pad(const QString &naam) const;
    void controleerAntwoorden(const QByteArray &verzoeken, const Antwoorden &antwoorden) const;

    Launcher &m_launcher;
    QString m_programmamap;
    QString m_programmaBestanden;
    // The calculator needs a few microseconds a request; these allow
    // thousands of times that.
    std::chrono::milliseconds m_basis{30000};
    std::chrono::milliseconds m_perVerzoek{5};
};

// The Dutch texts of the calculator's answer codes, as Korvel shows them
// beside a pigeon or writes them into an error report: index = answer code,
// 40 slots (0..39), leading and trailing blanks kept as they stand. Codes
// without a text (0, 4, 9, 38, 39) give the empty text, and so does any code
// outside 0..39.
QString RekenFoutTekst(int code);
