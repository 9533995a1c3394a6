#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <new>
#include <stdexcept>

// The kinds of message box; the message service shows each with its icon.
enum class Berichtsoort { Plain, Information, Warning, Error, Question };

// The one error type that logic code throws. It carries a Dutch text for the
// user and the box it is shown in; a dialog shows it through the message
// service, a batch writes it to its error list.
class KorvelError : public std::runtime_error
{
public:
    // Shown in a box titled "Fout!".
    explicit KorvelError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    // Shown in a box of its own title and kind; Plain without a title is a
    // plain message under the program's name.
    KorvelError(const QString &message, const QString &title, Berichtsoort kind)
        : std::runtime_error(message.toStdString()), m_message(message), m_title(title), m_kind(kind)
    {}
    const QString &message() const { return m_message; }
    const QString &title() const { return m_title; }
    Berichtsoort kind() const { return m_kind; }

    // True once the user has been told (by a table's post-error rule, say),
    // so that the dialog that catches the error shows nothing more.
    bool isReported() const { return m_reported; }
    void setReported(bool reported = true) { m_reported = reported; }

    // Plain messages that follow the box, each under the program's name:
    // what the operation that ended here did not do ("Er is geen
    // verzendbestand aangemaakt"). They are shown after a reported error
    // too, since the code that told the user did not know how it would end.
    const QStringList &followUps() const { return m_followUps; }
    void addFollowUp(const QString &message) { m_followUps.append(message); }

private:
    QString m_message;
    QStringList m_followUps;
    QString m_title = QStringLiteral("Fout!");
    Berichtsoort m_kind = Berichtsoort::Error;
    bool m_reported = false;
};

// A failure shown as a plain message under the program's name.
inline KorvelError MeldingsFout(const QString &message)
{
    return KorvelError(message, QString(), Berichtsoort::Plain);
}

// A file could not be read or written.
class FileError : public KorvelError
{
public:
    using KorvelError::KorvelError;
};

// A silent stop: the user was told already (or chose to stop), and the
// operation that was running ends here without a further message.
class AbortError : public KorvelError
{
public:
    AbortError() : KorvelError(QString()) { setReported(); }
};

// The error that ends an operation when something else than this system's
// own error was thrown: a library's (a file-system error of the C++ library,
// a thread the system would not start, a failed allocation) or one of
// unknown kind. Its text says in Dutch what happened where the exception
// carries the system's error code (base/systeemfout), and otherwise names
// what was thrown, so that the user can say what happened; a KorvelError
// stays as it is.
KorvelError OnverwachteFout(std::exception_ptr fout);
