/*
 * Wraps the delivery of Qt events in Probeer as soon as a message service is known.
 */
#include "app/ui/korvelapplicatie.h"

#include "base/messages.h"

KorvelApplicatie::KorvelApplicatie(int &argc, char **argv) : QApplication(argc, argv)
{}

bool KorvelApplicatie::notify(QObject *receiver, QEvent *event)
{
    if (!m_messages)
        return QApplication::notify(receiver, event);
    // Remains true when the delivery throws, so Qt takes the event as handled.
    bool verwerkt = true;
    Probeer(*m_messages, [&]() { verwerkt = QApplication::notify(receiver, event); });
    return verwerkt;
}
