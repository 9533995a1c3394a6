#include "app/ui/fmonderhoud.h"

#include "app/ui/fmbackup.h"
#include "app/ui/fmhoofd.h"
#include "app/ui/fmreorganiseren.h"
#include "app/ui/fmseizoensafsluiting.h"
#include "base/errors.h"
#include "base/messages.h"
#include "frame/beveiliging.h"
#include "frame/hoofd.h"
#include "frame/terugzetplan.h"
#include "frame/ui/fminstellingen.h"
#include "masterdata/ui/fmoudevluchten.h"

#include <QLineEdit>

namespace {

template <typename Dialoog>
Dialoog &bewaard(TfmHoofd &venster, AppContext &ctx)
{
    if (auto *d = venster.findChild<Dialoog *>(QString(), Qt::FindDirectChildrenOnly))
        return *d;
    return *new Dialoog(ctx, &venster);
}

} // namespace

TfmInstellingen &fmInstellingen(TfmHoofd &venster, AppContext &context)
{
    return bewaard<TfmInstellingen>(venster, context);
}

void VerbindOnderhoud(TfmHoofd &venster, AppContext &ctx)
{
    HoofdBediening &b = venster.bediening();
    auto sluit = [&b, &ctx]() {
        try {
            b.SluitTabellen();
        } catch (const KorvelError &e) {
            ToonFout(ctx.msg, e);
        }
    };
    // After each of the four the tables are opened again and the kept
    // current flight is looked up afresh.
    auto open = [&venster, &b, &ctx]() {
        try {
            b.OpenTabellen();
        } catch (const KorvelError &e) {
            ToonFout(ctx.msg, e);
        }
        venster.edVlucht->setText(b.GetVluchtTekst());
    };

    auto instellingen = [&venster, &ctx]() {
        TfmInstellingen &d = fmInstellingen(venster, ctx);
        d.SetStartPagina(0);
        d.exec();
    };
    venster.setCommando(QStringLiteral("mnInstellingen"), instellingen);
    venster.setCommando(QStringLiteral("ToolButton8"), instellingen);

    venster.setCommando(QStringLiteral("mnBackup"), [&venster, &ctx, sluit, open]() {
        sluit();
        // A data folder that is a loop of links takes no version file: the
        // backup names the loop itself.
        try {
            if (!VindGegevensplek().kring)
                SchrijfVersiebestand(ctx.hoofd.GetVersie());
        } catch (const KorvelError &e) {
            ToonFout(ctx.msg, e);
        }
        bewaard<TfmBackup>(venster, ctx).exec();
        open();
    });
    venster.setCommando(QStringLiteral("mnRestore"), [&venster, &ctx, sluit, open]() {
        sluit();
        bewaard<TfmRestore>(venster, ctx).exec();
        open();
        // The mode's folder, settings, members and club list from the restored files.
        venster.KiesGroep(ctx.hoofd.GetGroep());
    });
    venster.setCommando(QStringLiteral("mnIndexeren"), [&venster, &ctx, open]() {
        bewaard<TfmReorganiseren>(venster, ctx).exec();
        open();
    });
    auto seizoensafsluiting = [&venster, &ctx, sluit, open]() {
        sluit();
        bewaard<TfmSeizoensAfsluiting>(venster, ctx).exec();
        open();
    };
    venster.setCommando(QStringLiteral("mnSeizoensafsluiting"), seizoensafsluiting);

    // The old-flights warning at the start of a season offers the season closing.
    venster.setToonOudeVluchten([&venster, &ctx, seizoensafsluiting]() {
        TfmOudeVluchten dialog(ctx.msg, &venster);
        dialog.setSeizoensafsluiting(seizoensafsluiting);
        dialog.exec();
    });
}
