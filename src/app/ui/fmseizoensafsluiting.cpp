/*
 * Lets the user choose which season data to delete and starts the deletion after two
 * confirmations. The constructor sets the check boxes once, and bbOKClick reads them only after
 * both questions are answered with Yes. SluitSeizoenAf then does the work, with its progress in
 * the status bar of the dialog. Success closes the dialog; a refusal or a KorvelError leaves it
 * open with the boxes as they were.
 */
#include "app/ui/fmseizoensafsluiting.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "frame/instellingen.h"
#include "frame/seizoensafsluiting.h"
#include "frame/ui/statusvoortgang.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TfmSeizoensAfsluiting::TfmSeizoensAfsluiting(AppContext &context, QWidget *parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("fmSeizoensAfsluiting"));
    setWindowTitle(QStringLiteral("Seizoensafsluiting"));
    auto *layout = new QVBoxLayout(this);
    auto *groep = new QGroupBox(QStringLiteral("Leegmaken bestanden"), this);
    auto *g = new QVBoxLayout(groep);
    chkLossingsgegevens = new QCheckBox(QStringLiteral("Lossingsgegevens"), groep);
    chkLossingsgegevens->setObjectName(QStringLiteral("chkLossingsgegevens"));
    chkLossingsgegevens->setChecked(true);
    chkVluchten = new QCheckBox(QStringLiteral("Vluchten"), groep);
    chkVluchten->setObjectName(QStringLiteral("chkVluchten"));
    chkVluchten->setChecked(true);
    // The loft lists are never emptied by the season closing.
    chkRingenadministratie = new QCheckBox(QStringLiteral("Ringenadministratie"), groep);
    chkRingenadministratie->setObjectName(QStringLiteral("chkRingenadministratie"));
    chkRingenadministratie->setEnabled(false);
    g->addWidget(chkLossingsgegevens);
    g->addWidget(chkVluchten);
    g->addWidget(chkRingenadministratie);
    layout->addWidget(groep);

    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout, {.rechts = false});
    bbOK = knoppen.ok;
    bbAnnuleren = knoppen.annuleren;
    StatusBar1 = maakStatusbalk(this);
    layout->addWidget(StatusBar1);

    connect(bbOK, &QPushButton::clicked, this, &TfmSeizoensAfsluiting::bbOKClick);
    connect(bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmSeizoensAfsluiting::bbOKClick()
{
    MessageService &msg = m_ctx.msg;
    // Any answer but Yes, here or to the next question, ends the click before anything is deleted.
    if (msg.ask(QStringLiteral("Weet u zeker dat u de aangevinkte bestanden wilt opschonen/verwijderen?"),
                QStringLiteral("Seizoensafsluiting"), MessageService::Kind::Warning,
                MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
        return;
    if (msg.ask(QStringLiteral("Alle aangevinkte gegevens van het hele seizoen worden verwijderd, doorgaan?"),
                QStringLiteral("Verwijderen gegevens"), MessageService::Kind::Warning,
                MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
        return;

    // Only the two boxes that can be changed go into the choice; chkRingenadministratie is shown
    // but not read.
    SeizoensafsluitingKeuze keuze;
    keuze.Lossingsgegevens = chkLossingsgegevens->isChecked();
    keuze.Vluchten = chkVluchten->isChecked();
    // The closing asks about files outside the program folder before it
    // shows the hourglass.
    StatusVoortgang voortgang(StatusBar1);
    try {
        SluitSeizoenAf(m_ctx.dm, m_ctx.instellingen.edTramonDir, keuze, msg, voortgang);
    } catch (const KorvelError &e) {
        // Takes away the text of the step that failed, which would otherwise look as if it were
        // still running.
        voortgang.status(QString());
        // An error already told to the user is not told a second time.
        if (!e.isReported())
            msg.inform(e.message(), QStringLiteral("Seizoensafsluiting"), MessageService::Kind::Error);
        return;
    }
    voortgang.status(QStringLiteral("Seizoensafsluiting voltooid!"));
    msg.showMessage(QStringLiteral("Seizoensafsluiting voltooid"));
    // Reached only after a closing without a KorvelError.
    accept();
}
