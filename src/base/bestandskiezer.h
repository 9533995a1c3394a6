#pragma once

#include <QDir>
#include <QString>

#include <functional>

class QObject;

// What each file dialog is for. The folder last used for a purpose is kept
// under its key in the user's settings store, so that the next dialog for
// it starts there; two of the keys are older than the others and keep their
// names.
namespace Bestandsdoel {
inline const QString TekstOpslaan = QStringLiteral("Bestandsmappen/TekstOpslaan"); // a list saved as text
inline const QString PdfAfdruk = QStringLiteral("Bestandsmappen/PdfAfdruk");
inline const QString UdpExport = QStringLiteral("UDP_Uitvoer_Dir");
inline const QString UitslagOpslaan = QStringLiteral("ZendUitslagMap"); // the folder a result is sent to
inline const QString UdpInlezen = QStringLiteral("Bestandsmappen/UdpInlezen");
inline const QString UdpInlezenTramon = QStringLiteral("Bestandsmappen/UdpInlezenTramon");
inline const QString LedenImport = QStringLiteral("Bestandsmappen/LedenImport");
inline const QString LedenExport = QStringLiteral("Bestandsmappen/LedenExport");
inline const QString LossingImport = QStringLiteral("Bestandsmappen/LossingImport");
inline const QString LosplaatsenImport = QStringLiteral("Bestandsmappen/LosplaatsenImport");
inline const QString VerenigingenImport = QStringLiteral("Bestandsmappen/VerenigingenImport");
inline const QString NpoImport = QStringLiteral("Bestandsmappen/NpoImport");
inline const QString HoklijstImport = QStringLiteral("Bestandsmappen/HoklijstImport");
// The folder of "Korvel.bck": the restore starts where the last backup went.
inline const QString Beveiliging = QStringLiteral("Bestandsmappen/Beveiliging");
} // namespace Bestandsdoel

// The file dialogs of a run: every dialog that asks for a file or a folder
// asks here. A dialog starts in the folder last used for its purpose, else
// in the folder its caller names, else in the program folder; a folder that
// is gone, or a path of Windows on another system ("c:\Tramon",
// "\\server\share"), is passed over. A caller may ask for the nearest folder
// above a folder last used that is gone instead.
class Bestandskiezer
{
public:
    enum class Soort { Openen, Opslaan, Map };

    struct Vraag
    {
        Soort soort = Soort::Openen;
        QString doel = {}; // a key of Bestandsdoel
        QString titel = {};
        QString map = {};    // where to start when no folder of the purpose is usable
        QString naam = {};   // the name proposed in the name box
        QString filter = {}; // "UDP (W*.UDP D*.UDP)"; empty for every file
        // Where the folder last used is gone (a stick not plugged in), the
        // nearest folder above it that is there; never a root, which says
        // nothing of where the user keeps the files.
        bool erboven = false;
    };

    struct Start
    {
        QString map; // absolute
        QString naam;
    };

    // Shows the dialog from its start and gives the path chosen (the folder
    // for Soort::Map), empty when the user cancelled. The program puts its
    // file dialog here; a test its answer, and it sees where the dialog
    // would have started.
    using Dialoog = std::function<QString(QObject *ouder, const Vraag &vraag, const Start &start)>;

    // Relative folders are taken from the program folder.
    explicit Bestandskiezer(QString programmamap = QDir::currentPath());

    void ZetDialoog(Dialoog dialoog) { m_dialoog = std::move(dialoog); }

    Start Beginpunt(const Vraag &vraag) const;

    // The path chosen, empty when cancelled; the folder of a choice is kept
    // for the next dialog of the same purpose.
    QString Kies(QObject *ouder, const Vraag &vraag);

    // Keeps a folder used for a purpose by a window that chooses its folder
    // itself, so that the next dialog of that purpose starts there.
    static void Onthoud(const QString &doel, const QString &map);

private:
    QString m_programmamap;
    Dialoog m_dialoog;
};
