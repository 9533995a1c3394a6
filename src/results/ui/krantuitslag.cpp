#include "results/ui/krantuitslag.h"

#include "app/appcontext.h"
#include "app/ui/afdrukdiensten.h"
#include "app/ui/fmafdrukscherm.h"
#include "base/errors.h"
#include "base/messages.h"
#include "results/krant.h"
#include "results/ui/fmuitslag.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

void ToonKrantUitslag(AppContext &context, Afdrukdiensten &afdrukdiensten, TfmUitslag &uitslag)
{
    const UitslagBerekening &b = uitslag.berekening();
    KrantUitslag krant;
    try {
        krant = MaakKrantUitslag(context, KrantInvoer{b.GetVluchtcode(), b.GetDatamap(), b.GetGroep(),
                                                      uitslag.edAantalDeelnemers->text(), uitslag.edAantalDuiven->text(),
                                                      uitslag.chkExtraTekstAfdrukken->isChecked()});
    } catch (const KorvelError &e) {
        if (!e.isReported())
            context.msg.inform(e.message(), QStringLiteral("Fout!"), MessageService::Kind::Error);
        return;
    }
    TfmAfdrukScherm &scherm = afdrukdiensten.afdrukScherm();
    // Without a member line the preview keeps its heading count.
    if (krant.kopregels)
        scherm.SetKopRegels(2);
    scherm.SetTekst(krant.regels);
    scherm.setWindowTitle(QStringLiteral("Krante uitslag"));
    scherm.SetAfdrukTitel(QStringLiteral("Krante_uitslag"));
    scherm.RichEdit1->setReadOnly(false);
    scherm.exec();
    scherm.RichEdit1->setReadOnly(true);
}
