#pragma once

#include <cstring>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include "books/DataMem.h"

namespace BooksTest
{
using namespace Qt::Literals::StringLiterals;

// An item with a code, a description made of it and a stock.
inline TDataMem goods(const QString &code, float stock = 0, bool unlimited = false)
{
    TDataMem item;
    item.Code = code;
    item.Sharh1 = u"کالا "_s + code;
    item.CountEx = stock;
    item.Unlimited = unlimited;
    return item;
}

template <typename T>
T readAt(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

template <typename T>
void writeAt(QByteArray &bytes, qsizetype offset, T value)
{
    qToLittleEndian<T>(value, bytes.data() + offset);
}

// The text of a short string (length byte, then the bytes) at an offset.
inline QByteArray shortStringAt(const QByteArray &bytes, qsizetype offset)
{
    return bytes.mid(offset + 1, static_cast<unsigned char>(bytes.at(offset)));
}

inline void putShortString(QByteArray &bytes, qsizetype offset, const QByteArray &text)
{
    bytes[offset] = static_cast<char>(text.size());
    std::memcpy(bytes.data() + offset + 1, text.constData(), static_cast<size_t>(text.size()));
}

inline QByteArray readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace BooksTest
