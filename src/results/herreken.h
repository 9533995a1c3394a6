#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct AppContext;
class ProgressSink;

// Computes every flight of the season again, so that its result and points
// files follow the current settings: each release with a release date, in
// code order, in the current mode, through the result computation, with a
// log of the flights whose computation reported problems. The run can be
// stopped between two flights.
class HerrekenVluchten
{
public:
    explicit HerrekenVluchten(AppContext &context);

    // Where the calculator is looked for after the program folder (empty:
    // beside the running program).
    void SetProgrammaBestanden(const QString &map) { m_programmaBestanden = map; }

    // The releases whose year, month and day are all filled, in code order.
    // The list is complete before the first computation moves the
    // releases table. A row whose code is no flight code is left out, with
    // a message naming the table, the row and the code in overgeslagen.
    QStringList Vluchten(QStringList *overgeslagen = nullptr);

    // The log of one flight: the code and "   ==>   ok" when its report is
    // empty, else an empty line, the code, the report's lines and an empty
    // line. A computation that stopped early has a report line, so it is
    // never logged as ok; nor is a flight without a pigeon to compute
    // (zonderGegevens), whose first line under the code says it was not
    // computed and why.
    static QStringList LogRegels(const QString &vluchtcode, const QStringList &rapport, bool zonderGegevens);

    // The run: the messages of the rows left out first, then the status
    // text "Bereken vlucht: " + code before each flight, the flight's log
    // lines after it. False when the user stopped it
    // (looked at before each flight).
    bool Herreken(const std::function<void(const QStringList &regels)> &log, ProgressSink *voortgang);

private:
    AppContext &m_ctx;
    QString m_programmaBestanden;
};
