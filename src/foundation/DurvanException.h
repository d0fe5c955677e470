#pragma once

#include <exception>

#include <QByteArray>
#include <QString>

namespace Durvan
{
// Base of the exceptions a subsystem throws internally; they are caught at the subsystem's edge
// and become a Result or a status there.
class DurvanException : public std::exception
{
public:
    explicit DurvanException(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
} // namespace Durvan
