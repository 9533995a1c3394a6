#include "base/vertaling.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool LaadQtVertaling()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // Owned by the application: it must outlive every text it translates.
    auto *vertaler = new QTranslator(app);
    if (!vertaler->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete vertaler;
        return false;
    }
    QCoreApplication::installTranslator(vertaler);
    return true;
}
