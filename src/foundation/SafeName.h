#pragma once

#include <QString>

#include "foundation/Result.h"

// A name that will become part of a path: checked once where it is made (not empty, no "..",
// no separators, not absolute, no control characters), so code further down never receives an
// unchecked one.
class SafeName
{
public:
    static Durvan::Result<SafeName> make(const QString &name);
    static bool isValid(const QString &name);

    const QString &text() const { return m_name; }

private:
    explicit SafeName(QString name) : m_name(std::move(name)) {}

    QString m_name;
};
