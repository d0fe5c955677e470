#pragma once

#include <optional>
#include <utility>
#include <variant>

#include <QString>

namespace Durvan
{
// The failure half of a Result: a code the caller can branch on and a message meant for people.
struct Error
{
    int code = 0;
    QString message;

    bool operator==(const Error &) const = default;
};

// A value or an error, returned across every library edge instead of throwing
// (std::expected arrives only with C++23).
template <typename T>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_data(std::move(value)) {}
    Result(Error error) : m_data(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_data); }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<T>(m_data); }
    T &value() & { return std::get<T>(m_data); }
    T &&value() && { return std::get<T>(std::move(m_data)); }
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    const Error &error() const { return std::get<Error>(m_data); }

private:
    std::variant<T, Error> m_data;
};

// Result of an action that only succeeds or fails.
template <>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error &error() const { return *m_error; }

private:
    std::optional<Error> m_error;
};

inline Error makeError(int code, QString message)
{
    return Error{code, std::move(message)};
}
} // namespace Durvan
