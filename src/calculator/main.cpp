// Herlei, the calculator: one batch over ~RekIn in the current folder, then
// the end. No arguments.
#include "base/ui/widgetmessages.h"
#include "calculator/herleibatch.h"
#include "calculator/stderrmessages.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

// A user can see message boxes only on a real display. Without one (no X
// or Wayland display, or Qt told to draw offscreen, as in tests) the run
// needs no windowing system at all: its texts go to stderr, and a box that
// asks for input ends it.
bool heeftScherm()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#endif
}

template <typename Toepassing, typename Meldingen>
int draai(int argc, char *argv[])
{
    Toepassing app(argc, argv);
    Toepassing::setApplicationName(QStringLiteral("Herlei"));
    Meldingen messages;
    HerleiBatch batch(messages);
    batch.Form_Load();
    return 0;   // the main program does not look at the exit code
}

} // namespace

int main(int argc, char *argv[])
{
    return heeftScherm() ? draai<QApplication, WidgetMessages>(argc, argv)
                         : draai<QCoreApplication, StderrMessages>(argc, argv);
}
