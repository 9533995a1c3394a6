#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The program-wide state that the main window holds and every subsystem
// reads: the program folder, the version, the mode, the current flight, the
// own club's identity and the club lists of the modes N, Z and S. It lives
// for the whole run; dialogs reach it through the application context.
class Hoofd
{
public:
    // The program folder is the current folder at start.
    Hoofd();

    QString GetVersie() const { return m_versie; }
    // The program folder without a trailing separator.
    QString GetProgrammamap() const { return m_programmamap; }
    void SetProgrammamap(const QString &folder) { m_programmamap = folder; }
    // Makes the program folder the current folder again.
    void HerstelWerkmap() const;

    // ----- mode -----
    QString GetGroep() const { return m_groep; }
    // Sets the letter only; the switch itself (folders, settings, menus) is
    // KiesGroep.
    void SetGroep(const QString &letter) { m_groep = letter; }
    // The mode switch, done by the frame that owns the tables and menus.
    void KiesGroep(const QString &letter);
    void setKiesGroepHandler(std::function<void(const QString &)> handler) { m_kiesGroep = std::move(handler); }

    // The data folder of a mode, relative to the program folder: "Data",
    // "Data/GroepA".."Data/GroepD", "Data/Inkorf", "Data/ZLU", "Data/Samensp".
    static QString Datamap(const QString &letter);
    QString GetDatamap() const { return Datamap(m_groep); }
    // The folder of the members table of a mode: the mode folder in N, Z and
    // S, the data folder otherwise.
    static QString Ledenmap(const QString &letter);
    // The modes N, Z and S work for several clubs at once: they keep their
    // own members table and a list of participating clubs.
    static bool IsVerenigingenModus(const QString &letter);
    bool IsVerenigingenModus() const { return IsVerenigingenModus(m_groep); }

    // ----- current flight -----
    QString GetVluchtcode() const { return m_vluchtcode; }
    void SetVluchtcode(const QString &code) { m_vluchtcode = code; }
    // The current flight kept between runs (the user's settings store).
    // Reading leaves the code as it was when the store holds nothing of
    // this program yet; a store without the value gives the empty code.
    void LeesActieveVlucht();
    void SchrijfActieveVlucht() const;
    // The value "ActieveVluchtcode" itself, which the flight selector reads
    // and writes too: no value when the program's store is missing.
    static std::optional<QString> LeesActieveVluchtcode();
    static void SchrijfActieveVluchtcode(const QString &code);

    // ----- club identity -----
    QString GetVerenigingsnummer() const { return m_verenigingsnummer; }
    QString GetVerenigingsnaam() const { return m_verenigingsnaam; }
    QString GetVerenigingsplaats() const { return m_verenigingsplaats; }
    // The print name, or the club name when no print name is given.
    QString GetAfdruknaam();
    bool IsZLUClub() const { return m_zluClub; }
    // Scheme and host of the public web map service that shows a loft or a
    // release site (installation key "KaartAdres").
    QString GetKaartAdres() const { return m_kaartAdres; }
    void SetKaartAdres(const QString &adres) { m_kaartAdres = adres; }

    // Reads the installation data ("Data/Installatie.cfg"): club number,
    // name, place, print name, ZLU-club flag, the club lists of the modes
    // N and S and the web map's address (kept when the key is absent).
    // Returns false when the file is missing (the identity then stays empty).
    bool LeesInstallatie();
    // Only the club lists of the modes N and S, brought up to date when the
    // mode switches to them.
    void VernieuwInkorfVerenigingen();
    void VernieuwSamenspelVerenigingen();

    // ----- club lists -----
    // Each list as one text, every entry followed by CR LF.
    QString GetInkorfVerenigingen() const;
    QString GetZLUVerenigingen() const;
    QString GetSamenspelVerenigingen() const;
    QStringList InkorfVerenigingen() const { return m_inkorf; }
    QStringList ZLUVerenigingen() const { return m_zlu; }
    QStringList SamenspelVerenigingen() const { return m_samenspel; }
    // Exact comparison: same characters, same length, case counts.
    bool IsInkorfVereniging(const QString &vernr) const { return m_inkorf.contains(vernr); }
    bool IsZLUVereniging(const QString &vernr) const { return m_zlu.contains(vernr); }
    bool IsSamenspelVereniging(const QString &vernr) const { return m_samenspel.contains(vernr); }
    // Whether a club takes part in the current mode: the own club in V and
    // A to D, the mode's list in N, Z and S.
    bool IsVerenigingVanGroep(const QString &vernr) const;
    // Whether members of a club are admitted in the current mode: the own
    // club always, and in N, Z and S also the clubs on the mode's list.
    bool IsToegelatenVereniging(const QString &vernr) const;
    // Rebuilds the mode-Z list from "Data/VerAfd.cfg".
    void BouwZLULijst();
    QStringList VerAfdRegels() const { return m_verAfdRegels; }

    // ----- the clock read-out program, as last found -----
    QString GetTramonInstallatiemap() const { return m_tramonInstallatiemap; }
    QString GetTramonBackupmap() const { return m_tramonBackupmap; }
    QString GetTramonStammap() const { return m_tramonStammap; }
    bool IsTramonAanwezig() const { return m_tramonAanwezig; }
    void SetTramon(const QString &installatiemap, const QString &backupmap, const QString &stammap, bool aanwezig);

    // For tests and the installation: set the identity directly.
    void SetVereniging(const QString &nummer, const QString &naam, const QString &plaats,
                       const QString &afdruknaam = {}, bool zluClub = false);
    void SetInkorfVerenigingen(const QStringList &list) { m_inkorf = list; }
    void SetSamenspelVerenigingen(const QStringList &list) { m_samenspel = list; }
    void SetZLUVerenigingen(const QStringList &list) { m_zlu = list; }

private:
    QStringList leesInstallatieLijst(const QString &key, bool &found) const;

    QString m_programmamap;
    QString m_versie = QStringLiteral("25.06");
    QString m_groep = QStringLiteral("V");
    QString m_vluchtcode;
    QString m_verenigingsnummer;
    QString m_verenigingsnaam;
    QString m_verenigingsplaats;
    QString m_afdruknaam;
    bool m_zluClub = false;
    QString m_kaartAdres = QStringLiteral("https://maps.google.com");
    QStringList m_inkorf;
    QStringList m_zlu;
    QStringList m_samenspel;
    QStringList m_verAfdRegels;
    QString m_tramonInstallatiemap;
    QString m_tramonBackupmap;
    QString m_tramonStammap;
    bool m_tramonAanwezig = false;
    std::function<void(const QString &)> m_kiesGroep;
};
