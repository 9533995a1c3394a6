#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// The body of an upload: multipart/form-data written byte for byte as the
// upload service has always received it. Every line ends in CR LF, the last
// one too; text parts carry no Content-Type line; a file part names its
// type before its disposition and puts two blanks before "filename". Values
// are written as they are (Windows-1252), so a caller keeps line ends out of
// a value that must not hold them.
namespace Multipart {

inline constexpr char Grens[] = "Boundary_5_1604920443_1484085316217";

// "multipart/form-data; boundary=" + the boundary.
QByteArray Inhoudstype();

} // namespace Multipart

// Writes the parts into the body at its current position. A write that
// fails throws FileError naming the body.
class MultipartSchrijver
{
public:
    explicit MultipartSchrijver(QIODevice &body) : m_body(body) {}
    ~MultipartSchrijver();
    MultipartSchrijver(const MultipartSchrijver &) = delete;
    MultipartSchrijver &operator=(const MultipartSchrijver &) = delete;

    // The four lines of a text part: boundary, disposition, an empty line,
    // the value.
    void SchrijfTekstdeel(const QString &naam, const QString &waarde);

    // A text part whose value comes in pieces (many lines): the first three
    // lines, then the pieces, then the CR LF that ends the value.
    void BeginTekstdeel(const QString &naam);
    void SchrijfWaarde(const QByteArray &stuk);
    void EindeTekstdeel();

    // A file part "FileUpload" + index with the file's bytes as they are.
    // Throws FileError when the file cannot be read.
    void SchrijfBestandsdeel(int index, const QString &pad, const QString &bestandsnaam);

    // The end line; everything is in the body afterwards.
    void SchrijfEinde();

private:
    void schrijf(const QByteArray &bytes);
    void spoel();

    QIODevice &m_body;
    QByteArray m_buffer;
};
