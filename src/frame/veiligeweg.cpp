#include "frame/veiligeweg.h"

#include "base/lijstinmelding.h"
#include "base/paths.h"
#include "frame/gegevensmap.h"

#include <QDir>
#include <QFile>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

#ifndef Q_OS_WIN
namespace {

bool isInGroep(gid_t groep)
{
    if (groep == getegid())
        return true;
    const int aantal = getgroups(0, nullptr);
    std::vector<gid_t> groepen(size_t(aantal > 0 ? aantal : 0));
    const int gelezen = groepen.empty() ? 0 : getgroups(aantal, groepen.data());
    for (int i = 0; i < gelezen; ++i)
        if (groepen[size_t(i)] == groep)
            return true;
    return false;
}

// The owner that a user namespace of the process's own shows for what it
// does not map (the computer's root above all, whose / and /tmp it shows
// so), where the process runs in one; none elsewhere.
std::optional<uid_t> onbekendeEigenaar()
{
    QFile toewijzing(QStringLiteral("/proc/self/uid_map"));
    if (!toewijzing.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> delen = toewijzing.readAll().simplified().split(' ');
    if (delen == QList<QByteArray>{"0", "0", "4294967295"})
        return std::nullopt;
    QFile overloop(QStringLiteral("/proc/sys/kernel/overflowuid"));
    bool goed = false;
    const uid_t nummer = overloop.open(QIODevice::ReadOnly) ? overloop.readAll().trimmed().toUInt(&goed) : 0;
    return goed ? std::optional<uid_t>(nummer) : std::nullopt;
}

// What of the entry at pad lets another than the user rename in it (for a
// link: replace it), as lstat saw it. In a user namespace of its own, what
// the namespace does not map counts as root's: a user of the computer who
// owns the way to it is one the namespace was made below.
std::optional<OnveiligeMap> onveilig(const fs::path &pad, struct stat st, std::optional<uid_t> onbekend)
{
    if (onbekend && st.st_uid == *onbekend)
        st.st_uid = 0;
    const bool koppeling = S_ISLNK(st.st_mode);
    const auto waarom = [&](OnveiligeMap::Waarom w) {
        return OnveiligeMap{Getoond(pad), w, koppeling, quint32(st.st_uid), quint32(st.st_gid)};
    };
    const uid_t ik = geteuid();
    const bool groepSchrijft = !koppeling && (st.st_mode & S_IWGRP);
    const bool sticky = !koppeling && (st.st_mode & S_ISVTX);
    if (!koppeling && (st.st_mode & S_IWOTH) && !sticky)
        return waarom(OnveiligeMap::Waarom::IedereenSchrijft);
    const bool inGroep = isInGroep(st.st_gid);
    if (groepSchrijft && !sticky && !inGroep)
        return waarom(OnveiligeMap::Waarom::GroepSchrijft);
    // A folder its owner shares with a group of the user's counts as the
    // user's; root shares nothing of its way.
    if (st.st_uid != ik && (ik == 0 || (st.st_uid != 0 && !(groepSchrijft && inGroep))))
        return waarom(OnveiligeMap::Waarom::AndereEigenaar);
    return std::nullopt;
}

QString gebruiker(quint32 nummer)
{
    const passwd *account = getpwuid(uid_t(nummer));
    return account ? QString::fromLocal8Bit(account->pw_name) : QString::number(nummer);
}

} // namespace
#endif

std::optional<OnveiligeMap> OnveiligeWeg(const QString &map)
{
#ifdef Q_OS_WIN
    // Who may rename in a folder on Windows is said by its access list,
    // which is not read here: every way counts as safe.
    Q_UNUSED(map);
    return std::nullopt;
#else
    fs::path pad = systemPath(map);
    if (pad.is_relative()) {
        std::error_code ec;
        pad = fs::current_path(ec) / pad;
    }
    std::deque<std::string> rest;
    for (const fs::path &deel : pad.relative_path())
        rest.push_back(deel.native());
    fs::path hier = "/";
    struct stat st;
    if (lstat(hier.c_str(), &st) != 0)
        return std::nullopt;
    const std::optional<uid_t> onbekend = onbekendeEigenaar();
    if (auto o = onveilig(hier, st, onbekend))
        return o;
    // As many links as the system follows on one path.
    int koppelingen = 0;
    while (!rest.empty()) {
        const std::string naam = rest.front();
        rest.pop_front();
        if (naam.empty() || naam == ".")
            continue;
        // Up from where the way has come, links followed: as the system goes.
        if (naam == "..") {
            hier = hier.parent_path();
            continue;
        }
        const fs::path volgende = hier / naam;
        if (lstat(volgende.c_str(), &st) != 0)
            return std::nullopt;
        if (S_ISLNK(st.st_mode)) {
            if (auto o = onveilig(volgende, st, onbekend))
                return o;
            std::error_code ec;
            const fs::path doel = fs::read_symlink(volgende, ec);
            if (ec || ++koppelingen > 40)
                return std::nullopt;
            std::vector<std::string> delen;
            for (const fs::path &deel : doel.relative_path())
                delen.push_back(deel.native());
            rest.insert(rest.begin(), delen.begin(), delen.end());
            if (doel.is_absolute())
                hier = "/";
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return std::nullopt;
        if (auto o = onveilig(volgende, st, onbekend))
            return o;
        hier = volgende;
    }
    return std::nullopt;
#endif
}

QString OnveiligeWegMelding(const OnveiligeMap &onveilig, const QString &daarom)
{
    const QString pad = Zichtbaar(QDir::toNativeSeparators(onveilig.pad));
    const QString wat = onveilig.koppeling ? QStringLiteral("koppeling") : QStringLiteral("map");
    QString waarom, veilig;
    switch (onveilig.waarom) {
    case OnveiligeMap::Waarom::IedereenSchrijft:
        waarom = QStringLiteral("In de map %1 kunnen andere gebruikers namen wijzigen (iedereen mag er schrijven en "
                                "de sticky-bit staat niet aan).")
                     .arg(pad);
        veilig = QStringLiteral("Maak de map veilig met \"chmod o-w\" of \"chmod +t\" op die map.");
        break;
    case OnveiligeMap::Waarom::GroepSchrijft:
        waarom = QStringLiteral("In de map %1 kunnen andere gebruikers namen wijzigen (de groep van de map mag er "
                                "schrijven, u hoort niet bij die groep en de sticky-bit staat niet aan).")
                     .arg(pad);
        veilig = QStringLiteral("Maak de map veilig met \"chmod g-w\" of \"chmod +t\" op die map.");
        break;
    case OnveiligeMap::Waarom::AndereEigenaar: {
#ifndef Q_OS_WIN
        const QString wie = gebruiker(onveilig.eigenaar);
        const bool root = geteuid() == 0;
#else
        const QString wie = QString::number(onveilig.eigenaar);
        const bool root = false;
#endif
        if (root) {
            waarom = QStringLiteral("Korvel draait als root, maar de %1 %2 is van gebruiker %3.").arg(wat, pad, wie);
            veilig = QStringLiteral("Start Korvel als die gebruiker.");
        } else {
            waarom = QStringLiteral("De %1 %2 is van gebruiker %3, die daar namen kan wijzigen.").arg(wat, pad, wie);
            veilig = onveilig.koppeling
                         ? QStringLiteral("Vervang de koppeling door een eigen koppeling.")
                         : QStringLiteral("Gebruik een map die alleen via mappen van uzelf of van root te bereiken "
                                          "is.");
        }
        break;
    }
    }
    return waarom + QLatin1Char(' ') + daarom + QLatin1Char(' ') + veilig;
}

QString OnveiligeWegen(const QStringList &mappen, const QString &daarom)
{
    for (const QString &map : mappen)
        if (const std::optional<OnveiligeMap> onveilig = OnveiligeWeg(map))
            return OnveiligeWegMelding(*onveilig, daarom);
    return {};
}
