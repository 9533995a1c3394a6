#include "base/systeemfout.h"

#include "base/systeemcode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <filesystem>

namespace {

using Systeemcode::Richting;

QString woordenVoor(std::error_code code, Richting richting)
{
    const std::string_view woorden = Systeemcode::Woorden(code, richting);
    return QString::fromUtf8(woorden.data(), qsizetype(woorden.size()));
}

// The words for what the place of a file shows, as a code would say it.
QString woordenVoor(std::errc code)
{
    return woordenVoor(std::make_error_code(code), Richting::Schrijven);
}

// A path of the C++ library's file system as the messages show it.
QString getoondPad(const std::filesystem::path &pad)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QString::fromStdWString(pad.wstring()));
#else
    return QFile::decodeName(pad.c_str());
#endif
}

// What the place of the file shows for certain, whatever code the failed
// call left: a folder in the file's place, a missing folder above it.
QString plaatsZegt(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return woordenVoor(std::errc::is_a_directory);
    const QFileInfo map(info.absolutePath());
    if (!map.exists())
        return QStringLiteral("de map %1 bestaat niet").arg(QDir::toNativeSeparators(map.filePath()));
    if (!map.isDir())
        return QStringLiteral("%1 is geen map").arg(QDir::toNativeSeparators(map.filePath()));
    return {};
}

// What the place shows that a code could not say: a read-only disk, no
// right to write in the folder or to the file, a disk without free space.
QString schrijfplaatsZegt(const QString &path)
{
    const QFileInfo info(path);
    const QString map = info.absolutePath();
    QStorageInfo schijf(map);
    if (schijf.isValid() && schijf.isReadOnly())
        return woordenVoor(std::errc::read_only_file_system);
    if ((info.exists() && !info.isWritable()) || !QFileInfo(map).isWritable())
        return woordenVoor(std::errc::permission_denied);
    if (schijf.isValid() && schijf.bytesAvailable() == 0)
        return woordenVoor(std::errc::no_space_on_device);
    return {};
}

QString oorzaak(const QString &path, int code, Richting richting)
{
    if (const QString plaats = plaatsZegt(path); !plaats.isEmpty())
        return plaats;
    // The folder is there: a code that says a name is missing is one left
    // over from an earlier call (of a file that did not exist yet).
    const bool overgebleven = code == ENOENT && richting == Richting::Schrijven;
    if (code != 0 && !overgebleven)
        if (const QString woorden = woordenVoor(std::error_code(code, std::generic_category()), richting);
            !woorden.isEmpty())
            return woorden;
    if (richting == Richting::Schrijven)
        if (const QString plaats = schrijfplaatsZegt(path); !plaats.isEmpty())
            return plaats;
    if (richting == Richting::Lezen && !QFileInfo::exists(path))
        return QStringLiteral("het bestand bestaat niet");
    return QString::fromStdString(Systeemcode::Oorzaak(overgebleven ? 0 : code, richting));
}

} // namespace

QString SysteemOorzaak(std::error_code code, Richting richting)
{
    return QString::fromStdString(Systeemcode::Oorzaak(code, richting));
}

QString SysteemOorzaak(int code, Richting richting)
{
    return SysteemOorzaak(std::error_code(code, std::generic_category()), richting);
}

bool GeenRechtenOpSchijf(int code)
{
#ifdef ENOSYS
    if (code == ENOSYS)
        return true;
#endif
    return code == EOPNOTSUPP || code == ENOTSUP;
}

QString SchrijfOorzaak(const QString &path, int code)
{
    return oorzaak(path, code, Richting::Schrijven);
}

QString LeesOorzaak(const QString &path, int code)
{
    return oorzaak(path, code, Richting::Lezen);
}

FileError SchrijfFout(const QString &path, int code)
{
    return FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2.").arg(path, SchrijfOorzaak(path, code)));
}

FileError LeesFout(const QString &path, int code)
{
    return FileError(QStringLiteral("Kan bestand \"%1\" niet lezen: %2.").arg(path, LeesOorzaak(path, code)));
}

FileError MapFout(const QString &path, int code)
{
    return FileError(QStringLiteral("Kan map \"%1\" niet aanmaken: %2.").arg(path, SchrijfOorzaak(path, code)));
}

KorvelError OnverwachteFout(std::exception_ptr fout)
{
    try {
        std::rethrow_exception(fout);
    } catch (const KorvelError &e) {
        return e;
    } catch (const std::bad_alloc &) {
        return KorvelError(QStringLiteral("Er is niet genoeg geheugen voor deze bewerking. De bewerking is "
                                          "afgebroken; sluit andere programma's en probeer het opnieuw."));
    } catch (const std::filesystem::filesystem_error &e) {
        QString waar;
        for (const std::filesystem::path &pad : {e.path1(), e.path2()})
            if (!pad.empty())
                waar += QStringLiteral(" (%1)").arg(getoondPad(pad));
        return KorvelError(QStringLiteral("De bewerking is afgebroken door een fout van het systeem: %1%2.")
                               .arg(SysteemOorzaak(e.code()), waar));
    } catch (const std::system_error &e) {
        if (e.code() == std::errc::resource_unavailable_try_again)
            return KorvelError(QStringLiteral("Het systeem kon geen nieuwe taak starten: er lopen al te veel "
                                              "programma's of taken. De bewerking is afgebroken; sluit andere "
                                              "programma's en probeer het opnieuw."));
        return KorvelError(
            QStringLiteral("De bewerking is afgebroken door een fout van het systeem: %1.").arg(SysteemOorzaak(e.code())));
    } catch (const std::exception &e) {
        return KorvelError(QStringLiteral("De bewerking is afgebroken door een onverwachte fout:\n\n%1")
                               .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return KorvelError(QStringLiteral("De bewerking is afgebroken door een onbekende fout."));
    }
}
