#pragma once

#include <optional>

#include <QHash>
#include <QJsonObject>
#include <QString>

// The one text the tax API signs: every leaf value of the object (and of the headers), ordered by
// its flattened key without regard to ASCII case, empty values as "#", joined by "#".
// Throws TLCException when given neither object nor headers.
QString NormalJson(const std::optional<QJsonObject> &AObject, const std::optional<QHash<QString, QString>> &AHeaders);

class TQVBaseDto;

// The same text for a data object as NormalJson gives for its JSON object, read straight from the
// object's fields without writing and parsing JSON first: what signing a packet costs besides
// the signature itself.
QString NormalDto(const TQVBaseDto &AObject, const std::optional<QHash<QString, QString>> &AHeaders);

// The ordering of flattened keys: ASCII letters compare as upper case, everything else by code,
// a prefix first.
bool NormalKeyLess(const QString &ALeft, const QString &ARight);
