#pragma once

#include "frame/appcontext.h"

#include <QString>
#include <QStringList>

#include <functional>

// The main window's work on flight files: the export of a flight as a D- or
// W-file in the clock-file format, and "UDP uit Nic", the take-over of the
// national basketing centre's flight file into the club's data folder.
class Vluchtexport
{
public:
    explicit Vluchtexport(AppContext &context) : m_ctx(context) {}

    // The folder whose flight file a mode exports: the mode's own folder in
    // N, Z and S, the club's "Data" in V and the groups A to D.
    static QString Bronmap(const QString &modus);

    // The default file name of an export and the module letter the writer
    // gets: kind + code + club + ".UDP" and "V"; in the modes N and Z the
    // club number is written 5000 higher when it is 4999 or less, and the
    // module letter is the mode's. A code or club number that is not what
    // its field allows is refused (UdpBestandsnaam).
    struct Doel
    {
        QString bestandsnaam;
        QString module;
    };
    static Doel Standaardnaam(const QString &soort, const QString &vluchtcode, const QString &modus,
                              const QString &vereniging);

    // The message that refuses a W-file of a flight whose result has errors:
    // at most 20 lines of the report, then a notice that there are more.
    static QString WFoutmelding(const QString &vluchtcode, const QStringList &rapport);

    // The result computation run without a screen for the W-file check: the
    // lines of its error report, none when the result has no errors.
    using Uitslagcontrole = std::function<QStringList(const QString &vluchtcode)>;

    // Reads the flight's file of the current mode into the flight tables and
    // writes it as a clock file of the kind ("D" or "W") and the module
    // letter of Standaardnaam to the target. The result is the writer's
    // error list ("FoutLst2.txt"): when it is not empty, the target was not
    // written. Throws when the flight could not be read or written.
    QStringList Schrijf(const QString &doel, const QString &vluchtcode, const QString &soort, const QString &module);

    // "UDP uit Nic": copies the current flight's file of the national
    // basketing centre over the club's and says so; throws the failure that
    // stops it.
    void UdpUitNic();

private:
    AppContext &m_ctx;
};
