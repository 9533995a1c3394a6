/*
 * Runs the re-indexing of the data files from a single button and reports how it went. The click
 * handler lends the status bar to the progress object, calls IndexeerBestanden and closes the
 * dialog only when that call came back with a result.
 */
#include "app/ui/fmreorganiseren.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "frame/indexeren.h"
#include "frame/ui/statusvoortgang.h"

#include <QApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <optional>

TfmReorganiseren::TfmReorganiseren(AppContext &context, QWidget *parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("fmReorganiseren"));
    setWindowTitle(QStringLiteral("Indexeren bestanden"));
    auto *layout = new QVBoxLayout(this);
    bbStartReoganiseren = MaakKnop(this, QStringLiteral("bbStartReoganiseren"),
                                   QStringLiteral("&Start indexeren bestanden"));
    bbStartReoganiseren->setDefault(true);
    layout->addWidget(bbStartReoganiseren);
    StatusBar1 = maakStatusbalk(this, 420);
    layout->addWidget(StatusBar1);
    connect(bbStartReoganiseren, &QPushButton::clicked, this, &TfmReorganiseren::bbStartReoganiserenClick);
}

void TfmReorganiseren::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog may be kept and shown again, so the text of the previous run must go first.
    StatusBar1->clearMessage();
}

void TfmReorganiseren::bbStartReoganiserenClick()
{
    StatusVoortgang voortgang(StatusBar1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stays without a value when the indexing throws a KorvelError; an empty list means that it
    // ran and skipped nothing.
    std::optional<QStringList> overgeslagen;
    try {
        overgeslagen = IndexeerBestanden(m_ctx.dm, m_ctx.msg, voortgang);
    } catch (const KorvelError &e) {
        ToonFout(m_ctx.msg, e);
    }
    QApplication::restoreOverrideCursor();
    // After a reported error the dialog stays open, so the user can start again.
    if (!overgeslagen)
        return;
    if (overgeslagen->isEmpty())
        m_ctx.msg.showMessage(IndexerenVoltooidTekst(*overgeslagen));
    else
        m_ctx.msg.inform(IndexerenVoltooidTekst(*overgeslagen), windowTitle(), MessageService::Kind::Warning);
    accept();
}
