#include "base/ui/wachtvenster.h"

#include <QApplication>
#include <QProgressDialog>

#include <limits>

WachtVenster::~WachtVenster()
{
    einde();
}

void WachtVenster::begin(const QString &omschrijving)
{
    einde();
    QWidget *ouder = QApplication::activeModalWidget();
    if (!ouder)
        ouder = QApplication::activeWindow();
    auto *venster = new QProgressDialog(omschrijving, QStringLiteral("&Stoppen"), 0, 0, ouder);
    venster->setObjectName(QStringLiteral("WachtVenster"));
    venster->setWindowTitle(QStringLiteral("Even geduld"));
    venster->setWindowModality(Qt::ApplicationModal);
    // Shown by stoppen() once the program has run a moment, not by the
    // window's own timer.
    venster->setMinimumDuration(std::numeric_limits<int>::max());
    venster->setAutoClose(false);
    venster->setAutoReset(false);
    m_venster = venster;
    m_klok.start();
}

void WachtVenster::voortgang(qint64 gedaan, qint64 totaal)
{
    if (!m_venster || totaal <= 0)
        return;
    // The bar counts in ints; a total beyond their range is scaled down.
    const qint64 schaal = totaal / std::numeric_limits<int>::max() + 1;
    m_venster->setMaximum(int(totaal / schaal));
    m_venster->setValue(int(qBound<qint64>(0, gedaan, totaal) / schaal));
}

bool WachtVenster::stoppen()
{
    if (!m_venster)
        return false;
    if (!m_venster->isVisible()) {
        // Until the window stands, the windows behind it take no input: a
        // click there must not start other work while the program runs.
        if (m_klok.elapsed() < kVertraging)
            return false;
        m_venster->show();
    }
    QApplication::processEvents();
    return m_venster && m_venster->wasCanceled();
}

void WachtVenster::einde()
{
    delete m_venster.data();
}
