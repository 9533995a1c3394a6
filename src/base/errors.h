#pragma once

#include <QString>
#include <stdexcept>

// The one error type that logic code throws. It carries a Dutch text for the
// user; a dialog shows it through the message service, a batch writes it to
// its error list.
class KorvelError : public std::runtime_error
{
public:
    explicit KorvelError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

    // True once the user has been told (by a table's post-error rule, say),
    // so that the dialog that catches the error shows nothing more.
    bool isReported() const { return m_reported; }
    void setReported(bool reported = true) { m_reported = reported; }

private:
    QString m_message;
    bool m_reported = false;
};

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
