#include "app/hoofdbediening.h"
#include "app/lettertypenvooraf.h"
#include "app/programmaslot.h"
#include "app/ui/fmhoofd.h"
#include "app/ui/korvelapplicatie.h"
#include "app/ui/stijlicoon.h"
#include "base/errors.h"
#include "base/launcher.h"
#include "base/nederlands.h"
#include "base/ui/bestandsdialoog.h"
#include "base/ui/vensters.h"
#include "base/ui/wachtvenster.h"
#include "base/ui/widgetmessages.h"
#include "base/vertaling.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    MaakNederlandsStandaard();
    LettertypenVooraf lettertypen;
    KorvelApplicatie app(argc, argv);
    QApplication::setStyle(new UitstelStijl);
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setOrganizationName(QStringLiteral("Tordel"));
    LaadQtVertaling();
    WidgetMessages messages;
    app.setMessages(messages);
    // Before anything touches the program folder: a second Korvel there
    // would recreate the flight tables that the first one works on.
    ProgrammaSlot slot;
    if (!slot.Neem(QDir::currentPath())) {
        QTextStream(stderr) << slot.Melding() << Qt::endl;
        messages.inform(slot.Melding(), QStringLiteral("Korvel"), MessageService::Kind::Error);
        return 1;
    }
    try {
        // The main window's state first, then the data module and the
        // settings, which make their tables and load their files once the
        // window shows.
        Hoofd hoofd;
        MeldGegevensBijStart(messages, hoofd);
        TDM dm(messages, TDM::Vluchttabellen::Later);
        HoofdModus modus(hoofd);
        Instellingen instellingen(dm, messages, modus);
        Launcher launcher;
        WachtVenster wachtvenster;
        launcher.setWachter(&wachtvenster);
        AppContext context{messages, dm, hoofd, instellingen, launcher};
        context.bestanden.ZetDialoog(ToonBestandsdialoog);

        MuiswielFilter muiswiel;
        app.installEventFilter(&muiswiel);
        Vensterbeheer vensters;
        app.installEventFilter(&vensters);
        lettertypen.Wacht();
        TfmHoofd venster(context);
        messages.setParent(&venster);
        // The flight tables are made anew and the settings loaded (and written
        // back where they changed) once the window is on screen, before
        // anything else of the start.
        venster.setStartwerk([&dm, &instellingen]() {
            dm.recreateFlightTables();
            instellingen.LaadEnBewaarBijStart();
        });
        // For measuring the start: the program ends once its window has
        // been shown, or with "klaar" once the start-up sequence behind it
        // has run as well.
        const QByteArray meting = qgetenv("KORVEL_START_METING");
        if (meting == "klaar")
            venster.setNaStart([]() { QTimer::singleShot(0, qApp, &QApplication::quit); });
        venster.showMaximized();
        if (!meting.isEmpty() && meting != "klaar")
            QTimer::singleShot(0, &app, &QApplication::quit);
        const int code = app.exec();
        return venster.IsStartMislukt() ? 1 : code;
    } catch (...) {
        const KorvelError e = OnverwachteFout(std::current_exception());
        messages.setParent(nullptr);
        if (!e.isReported())
            messages.inform(e.message(), QStringLiteral("Programma fout"), MessageService::Kind::Error);
        return 1;
    }
}
