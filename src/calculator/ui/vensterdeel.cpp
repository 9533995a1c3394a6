// The part of Herlei that a run with a display loads at its first message or
// window: the desktop's message boxes and the calculator window.
#include "base/nederlands.h"
#include "base/ui/vensters.h"
#include "base/ui/widgetmessages.h"
#include "base/vertaling.h"
#include "calculator/herleideel.h"
#include "calculator/meldingen/meldingenvia.h"
#include "calculator/ui/frmherlei.h"

#include <QApplication>

#include <memory>

namespace {

class VensterDeel : public HerleiDeel
{
public:
    VensterDeel(int *argc, char **argv)
    {
        if (!QCoreApplication::instance()) {
            MaakNederlandsStandaard();
            m_app = std::make_unique<QApplication>(*argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("Herlei"));
            LaadQtVertaling();
            m_app->installEventFilter(&m_vensters);
        }
    }

    HerleiMeldingen &meldingen() override { return m_meldingen; }

    HerleiVenster *venster() override
    {
        if (!m_venster) {
            m_venster = std::make_unique<FrmHerlei>();
            m_messages.setParent(m_venster.get());
        }
        return m_venster.get();
    }

private:
    std::unique_ptr<QApplication> m_app;
    Vensterbeheer m_vensters;
    WidgetMessages m_messages;
    MeldingenVia m_meldingen{m_messages};
    // Made after the application object and gone before it.
    std::unique_ptr<FrmHerlei> m_venster;
};

} // namespace

extern "C" Q_DECL_EXPORT HerleiDeel *HerleiDeelMaken(int *argc, char **argv)
{
    return new VensterDeel(argc, argv);
}
