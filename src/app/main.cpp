/*
 * Constructs the data module once with messages shown in widgets; the exit code is 0, or 1 after a
 * KorvelError from it has been shown.
 */
#include "app/datmod.h"
#include "app/widgetmessages.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setOrganizationName(QStringLiteral("Tordel"));
    WidgetMessages messages;
    try {
        TDM dm(messages);
    } catch (const KorvelError &e) {
        messages.inform(e.message(), QStringLiteral("Programma fout"), MessageService::Kind::Error);
        return 1;
    }
    return 0;
}
