// Prepares a program folder for a first start: the data folder below it.
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "Gebruik: korvel-prepare <programmamap>\n";
        return 2;
    }
    const QDir folder(args[1]);
    if (!QDir().mkpath(folder.filePath(QStringLiteral("Data")))) {
        QTextStream(stderr) << "Kan map " << folder.path() << " niet aanmaken\n";
        return 1;
    }
    return 0;
}
