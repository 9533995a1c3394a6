#include "base/systeemfout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <filesystem>

namespace {

// Which way the file was used, where the words differ.
enum class Richting { Lezen, Schrijven };

// The words for the codes a user can act on; empty for any other.
QString woordenVoor(std::errc code, Richting richting)
{
    switch (code) {
    case std::errc::no_space_on_device:
        return QStringLiteral("de schijf is vol");
    case std::errc::read_only_file_system:
        return QStringLiteral("de schijf is alleen-lezen");
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
        return richting == Richting::Lezen ? QStringLiteral("u hebt geen recht om het te lezen")
                                           : QStringLiteral("u hebt geen recht om daar te schrijven");
    case std::errc::is_a_directory:
        return QStringLiteral("op die plaats staat een map");
    case std::errc::not_a_directory:
        return QStringLiteral("een deel van het pad is geen map");
    case std::errc::no_such_file_or_directory:
        return QStringLiteral("het bestand of de map bestaat niet");
    case std::errc::file_exists:
        return QStringLiteral("op die plaats staat al iets anders");
    case std::errc::filename_too_long:
        return QStringLiteral("de naam is te lang");
    case std::errc::file_too_large:
        return QStringLiteral("het bestand wordt te groot voor de schijf");
    case std::errc::io_error:
        return QStringLiteral("de schijf gaf een lees- of schrijffout");
    case std::errc::too_many_files_open:
    case std::errc::too_many_files_open_in_system:
        return QStringLiteral("er zijn te veel bestanden tegelijk open");
    case std::errc::device_or_resource_busy:
    case std::errc::text_file_busy:
        return QStringLiteral("het bestand is in gebruik");
    case std::errc::cross_device_link:
        return QStringLiteral("het kan niet naar een andere schijf worden verplaatst");
    case std::errc::too_many_symbolic_link_levels:
        return QStringLiteral("het pad leidt langs te veel koppelingen");
    case std::errc::not_enough_memory:
        return QStringLiteral("er is niet genoeg geheugen");
    case std::errc::illegal_byte_sequence:
        return QStringLiteral("de naam bevat tekens die het systeem niet kan omzetten");
    // What std::thread and std::async throw when the system gives the
    // program no new thread (a limit of processes or threads).
    case std::errc::resource_unavailable_try_again:
        return QStringLiteral("het systeem kon geen nieuwe taak starten");
    default:
        break;
    }
#ifdef EDQUOT
    if (int(code) == EDQUOT)
        return QStringLiteral("de schijfruimte die u mag gebruiken is op");
#endif
    return {};
}

QString woordenVoor(std::error_code code, Richting richting)
{
    const std::error_condition conditie = code.default_error_condition();
    if (conditie.category() != std::generic_category())
        return {};
    return woordenVoor(std::errc(conditie.value()), richting);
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

QString genummerd(int code)
{
    return QStringLiteral("het systeem meldt fout %1").arg(code);
}

// What the place of the file shows for certain, whatever code the failed
// call left: a folder in the file's place, a missing folder above it.
QString plaatsZegt(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("op die plaats staat een map");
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
        return QStringLiteral("de schijf is alleen-lezen");
    if ((info.exists() && !info.isWritable()) || !QFileInfo(map).isWritable())
        return QStringLiteral("u hebt geen recht om daar te schrijven");
    if (schijf.isValid() && schijf.bytesAvailable() == 0)
        return QStringLiteral("de schijf is vol");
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
    return code != 0 && !overgebleven ? genummerd(code) : QStringLiteral("de oorzaak is onbekend");
}

} // namespace

QString SysteemOorzaak(std::error_code code)
{
    const QString woorden = woordenVoor(code, Richting::Schrijven);
    return woorden.isEmpty() ? genummerd(code.value()) : woorden;
}

QString SysteemOorzaak(int code)
{
    return SysteemOorzaak(std::error_code(code, std::generic_category()));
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
