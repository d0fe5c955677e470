/*
 * Loads a JSON object into two tables and then answers a report's reads and writes by name. Arrays
 * become lists, with each item turned to text, and every other value becomes a single text. A read
 * looks in the plain values first, then in the lists, then in the template variables if any are
 * set. A list hands out its items one per read through a cursor kept for each name. A write
 * replaces only a name that the load filled, and it records in m_writeTaken whether the write was
 * taken.
 */
#include "ReportValueFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "sheet/NameResolver.h"
#include "sheet/TemplateVariables.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A number goes through the program's general float text. A boolean becomes "true" or "false".
// Anything else goes through toString, so null, an object or a nested array reads as empty text.
QString text(const QJsonValue &value)
{
    if (value.isDouble())
        return Durvan::FloatToGeneralText(value.toDouble());
    if (value.isBool())
        return value.toBool() ? u"true"_s : u"false"_s;
    return value.toString();
}
} // namespace

bool ReportValueFile::load(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        error = u"cannot read %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject())
    {
        error = u"%1 is not a JSON object: %2"_s.arg(path, parseError.errorString());
        return false;
    }
    const QJsonObject object = document.object();
    // The tables are never cleared here, so a second load adds to the first. A key kept as a list
    // by one load and as a value by another stays in both tables, and reads then prefer the value.
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        if (it->isArray())
        {
            QStringList items;
            for (const QJsonValue &item : it->toArray())
                items << text(item);
            m_lists.insert(it.key(), items);
        }
        else
            m_values.insert(it.key(), text(*it));
    }
    return true;
}

void ReportValueFile::GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int)
{
    const QString name = Name.trimmed();
    // The trimmed incoming value is the default answer. A write stores this trimmed text, and a
    // read that returns early leaves it as the result.
    Result = Value.trimmed();
    // Every write starts as not taken, so each early return below reports a refused write. Reads
    // leave the flag of the last write as it was.
    if (!Get)
        m_writeTaken = false;
    if (name.isEmpty())
        return;
    if (Durvan::IsSecretValueName(name))
    {
        Result.clear();
        return;
    }
    if (Durvan::IsBackquotedText(name))
    {
        // The backquote at each end is dropped and escapes are applied to the inner text. A write
        // to such a name returns here and is not taken.
        Result = Durvan::ApplyTextEscapes(name.mid(1, name.size() - 2));
        return;
    }
    if (!Get)
    {
        // Only a name that holds something takes a value; any other write changes nothing.
        if (!m_values.contains(name) && !m_lists.contains(name))
            return;
        // Dropping the list makes later reads return this plain value instead of the next list
        // item.
        m_lists.remove(name);
        m_values.insert(name, Result);
        m_writeTaken = true;
        return;
    }
    if (const auto it = m_values.constFind(name); it != m_values.constEnd())
        Result = *it;
    else if (const auto list = m_lists.constFind(name); list != m_lists.constEnd())
        Result = list->value(m_cursors[name]++);
    else
        Result = m_templates ? m_templates->ResolveTemplateVariable(name) : name;
}
