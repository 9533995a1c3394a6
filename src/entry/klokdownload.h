#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

struct AppContext;
class InkorfLijst;

// The clock makers' downloads of the basketing list: the clock data of the
// current participant for the open flight, fetched by the makers' own
// programs in the program folder and taken into the flight tables.
//
//  Tipes: "KR-Tipes" leaves "udp/<code>-<member key>.udp"; its clock stops
//  and arrivals update the clocks and pigeons that the flight already holds.
//  Benzing: "KRTHuisAfslag" leaves the W-file "Tmp/W<code><member key>.UDP";
//  it is checked, rewritten for the own club and merged by the W-file rules.
//
// The member key (8 digits) and the flight code (a letter and two digits)
// are checked before any path or argument is made of them.
class KlokDownload
{
public:
    KlokDownload(AppContext &context, InkorfLijst &lijst);

    // The Tipes download for the participant of the current pigeon row. A
    // program that is missing or does not start is told of on the way;
    // what ends the download (a bad key, no file) is thrown as KorvelError.
    void LaadTipesVanServer();
    // The Benzing download for the current participant. True when the file
    // was merged into the flight tables (the participant panel is then shown
    // again); false, silently, when the program ended without a file. What
    // stops it otherwise is thrown as KorvelError.
    bool LaadBenzingVanServer();

    // Rewrites a returned Benzing W-file in place: the original is kept as
    // "<name>_ORG.UDP" and checked first (every check field and the control
    // totals); the lines of the participant, his levels, clocks and pigeons
    // get the own club as basketing centre, pigeon lines the brand
    // "BENZING"; lines of another member are left out. losdatum is the
    // flight's release date as record 0 writes it (ddmmyy): a file whose
    // release record names another date belongs to another flight. Throws
    // KorvelError, the file unchanged, when the original fails its check or
    // belongs to another flight.
    void BewerkBenzingBestand(const QString &pad, const QString &lidnummer, const QString &losdatum);

    // The argument lists of the two programs (without the program itself).
    static QStringList TipesArgumenten(const QString &bestandsnaam, const QString &losjaar, const QString &vluchtcode);
    static QStringList BenzingArgumenten(const QString &lidnummer, const QDate &losdatum, const QString &vluchtcode);

    // The release date of the flight's release row from its day, month and
    // year (a two-digit year gets "20" in front); nothing when the row has
    // no complete date or it is not a valid date.
    static std::optional<QDate> Losdatum(const QString &dag, const QString &maand, const QString &jaar);

private:
    // Throws KorvelError unless both can name a file.
    static void eisSleutel(const QString &lidnummer, const QString &vluchtcode);
    QString programma(const QString &naam) const;

    AppContext &m_ctx;
    InkorfLijst &m_lijst;
};
