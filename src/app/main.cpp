#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tordel"));
    QTextStream(stdout) << "Korvel 25.06 in " << QDir::currentPath() << '\n';
    return 0;
}
