/*
 * Computes the distance map of a flight, writes it to a text file and shows that file. Each step
 * runs when the one before succeeded, so the viewer does not open on an old map.
 */
#include "entry/ui/afstkrtvlucht.h"

#include "base/calculatorclient.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "entry/afstkrt.h"
#include "frame/appcontext.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmviewer.h"
#include "masterdata/ui/fmafstandenlosplaats.h"

#include <QDir>

void ToonAfstandenkaartVlucht(AppContext &context, Afdrukdiensten &afdrukdiensten, const QString &vluchtcode)
{
    TfmViewer &viewer = afdrukdiensten.viewer();
    Afstandenkaart kaart;
    if (!rekenKaart(context, viewer.RichEdit1, [&](CalculatorClient &client) {
            kaart = BerekenAfstandenkaartVlucht(context.dm, client, vluchtcode);
        }))
        return;
    // A stop code of 0 or higher is reported, but the lines computed so far are still written and
    // shown.
    if (kaart.stopCode >= 0)
        context.msg.showMessage(StopMelding(kaart.stopCode));
    const QString pad = QDir(context.hoofd.GetProgrammamap()).filePath(FileNames::AfstKrt);
    try {
        writeLines(pad, kaart.regels);
    } catch (const FileError &e) {
        ToonFout(context.msg, e.message());
        return;
    }
    if (!viewer.LaadBestand(pad))
        return;
    viewer.exec();
}
