#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct AppContext;

// The groups' results of one flight in one go: for the groups A, B, C and D
// in turn the program switches to the group's mode, makes the group's copy
// of the club's flight and computes its result (writing the group's points
// and places files), and logs per group "ok" or why not; at the end it
// returns to the club's mode "V".
class GroepenVerwerking
{
public:
    // kiesGroep switches the program's mode (the main window's mode switch);
    // log receives the lines of each group as soon as they are known.
    GroepenVerwerking(AppContext &context, std::function<void(const QString &)> kiesGroep,
                      std::function<void(const QStringList &)> log);

    // The flight; a code without a release row leaves none.
    void SetVluchtcode(const QString &code);
    const QString &GetVluchtcode() const { return m_vluchtcode; }
    const QString &GetVluchtTekst() const { return m_vluchtTekst; }

    // The whole run, ending in mode "V" with the message "Selectie en
    // berekening voltooid".
    void Verwerk();
    // One group: its lines for the log. A group is "ok" only when its copy
    // was made and its computation had pigeons and left no report line.
    QStringList VerwerkGroep(const QString &letter);

private:
    AppContext &m_ctx;
    std::function<void(const QString &)> m_kiesGroep;
    std::function<void(const QStringList &)> m_log;
    QString m_vluchtcode;
    QString m_vluchtTekst;
};
