/*
 * Builds a multipart/form-data body out of text and file parts. The parts gather in m_buffer,
 * which goes to the device once it holds a mebibyte or more; SchrijfEinde adds the end line and
 * writes the rest. It has to be the last call, since the destructor writes nothing.
 */
#include "transmission/multipart.h"

#include "base/cp1252.h"
#include "base/errors.h"

#include <QFile>
#include <QIODevice>

namespace {

const QByteArray kCrLf("\r\n");
// Bytes gathered before they go to the body: a loft list of a few
// megabytes leaves in a few large writes.
constexpr qsizetype kStuk = 1 << 20;

QByteArray grensregel()
{
    return QByteArray("--") + Multipart::Grens + kCrLf;
}

QByteArray dispositie(const QString &naam)
{
    return QByteArray("Content-Disposition: form-data; name=\"") + encodeCp1252(naam) + '"';
}

QString naamVan(const QIODevice &body)
{
    // The cast gives null for a device that is not a QFile, such as a buffer in memory; the error
    // text then uses the general name.
    if (auto *bestand = qobject_cast<const QFile *>(&body))
        return bestand->fileName();
    return QStringLiteral("het verzendbestand");
}

} // namespace

QByteArray Multipart::Inhoudstype()
{
    return QByteArray("multipart/form-data; boundary=") + Grens;
}

MultipartSchrijver::~MultipartSchrijver() = default;

void MultipartSchrijver::SchrijfTekstdeel(const QString &naam, const QString &waarde)
{
    BeginTekstdeel(naam);
    schrijf(encodeCp1252(waarde));
    EindeTekstdeel();
}

void MultipartSchrijver::BeginTekstdeel(const QString &naam)
{
    schrijf(grensregel() + dispositie(naam) + kCrLf + kCrLf);
}

void MultipartSchrijver::SchrijfWaarde(const QByteArray &stuk)
{
    schrijf(stuk);
}

void MultipartSchrijver::EindeTekstdeel()
{
    schrijf(kCrLf);
}

void MultipartSchrijver::SchrijfBestandsdeel(int index, const QString &pad, const QString &bestandsnaam)
{
    // The part's head is written before the file is opened, so after a FileError the body holds a
    // begun part and cannot be used.
    schrijf(grensregel() + "Content-Type: application/zip" + kCrLf +
            dispositie(QStringLiteral("FileUpload%1").arg(index)) + ";  filename=\"" + encodeCp1252(bestandsnaam) +
            '"' + kCrLf + kCrLf);
    QFile bestand(pad);
    if (!bestand.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Het bestand %1 kon niet worden gelezen.").arg(pad));
    while (!bestand.atEnd()) {
        const QByteArray stuk = bestand.read(kStuk);
        // An empty read alone is no failure; it throws only when the file also reports an error.
        if (stuk.isEmpty() && bestand.error() != QFileDevice::NoError)
            throw FileError(QStringLiteral("Het bestand %1 kon niet worden gelezen.").arg(pad));
        schrijf(stuk);
    }
    schrijf(kCrLf);
}

void MultipartSchrijver::SchrijfEinde()
{
    schrijf(QByteArray("--") + Multipart::Grens + "--" + kCrLf);
    spoel();
}

void MultipartSchrijver::schrijf(const QByteArray &bytes)
{
    m_buffer += bytes;
    if (m_buffer.size() >= kStuk)
        spoel();
}

void MultipartSchrijver::spoel()
{
    if (m_buffer.isEmpty())
        return;
    // A short write counts as a failure too. The buffer is emptied only after a full write.
    if (m_body.write(m_buffer) != m_buffer.size())
        throw FileError(QStringLiteral("Het bestand %1 kon niet worden geschreven.").arg(naamVan(m_body)));
    m_buffer.resize(0); // the room stays for the next piece
}
