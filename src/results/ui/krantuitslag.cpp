/*
 * Turns the result window's computed flight into a newspaper list and shows it in the print
 * preview. The flight's data is collected first, the counts in the window replace the collected
 * ones, and the list is built from these and the optional extra text. The preview is touched only
 * after that has succeeded. Showing a list is modal, so a setting such as the heading count must
 * be made before ToonInAfdrukScherm is called.
 */
#include "results/ui/krantuitslag.h"

#include "base/errors.h"
#include "base/messages.h"
#include "frame/appcontext.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmafdrukscherm.h"
#include "results/extrtkst.h"
#include "results/krant.h"
#include "results/ui/fmuitslag.h"
#include "results/uitslaglijst.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>

void ToonKrantUitslag(AppContext &context, Afdrukdiensten &afdrukdiensten, TfmUitslag &uitslag)
{
    UitslagBerekening &b = uitslag.berekening();
    KrantUitslag krant;
    try {
        // The title's counts as the window shows them.
        UitslagLijstInvoer kop = UitslagLijst::Verzamel(context, b, false);
        kop.aantalDeelnemers = uitslag.edAantalDeelnemers->text();
        kop.aantalDuiven = uitslag.edAantalDuiven->text();
        // The path stays empty when the box is unchecked or no flight is set.
        const QString extraTekst = uitslag.chkExtraTekstAfdrukken->isChecked() && !b.GetVluchtcode().isEmpty()
                                       ? ExtraTekst::Pad(QDir(context.hoofd.GetProgrammamap()).filePath(b.GetDatamap()),
                                                         b.GetVluchtcode())
                                       : QString();
        krant = MaakKrantUitslag(context, kop, extraTekst);
    } catch (const KorvelError &e) {
        ToonFout(context.msg, e);
        return;
    }
    // Without a member line the preview keeps its heading count.
    if (krant.kopregels)
        afdrukdiensten.afdrukScherm().SetKopRegels(2);
    ToonInAfdrukScherm(afdrukdiensten, krant.regels, QStringLiteral("Krante uitslag"), QStringLiteral("Krante_uitslag"),
                       uitslag.LijstNaam(QStringLiteral("krantuitslag")));
}

void ToonInAfdrukScherm(Afdrukdiensten &afdrukdiensten, const QStringList &regels, const QString &titel,
                        const QString &afdrukTitel, const QString &naam)
{
    TfmAfdrukScherm &scherm = afdrukdiensten.afdrukScherm();
    scherm.SetTekst(regels);
    scherm.setWindowTitle(titel);
    scherm.SetAfdrukTitel(afdrukTitel);
    scherm.SetNaam(naam);
    scherm.RichEdit1->setReadOnly(false);
    scherm.exec();
    // The form outlives this call, so its text is locked again once exec returns.
    scherm.RichEdit1->setReadOnly(true);
}
