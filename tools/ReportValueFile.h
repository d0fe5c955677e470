#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "sheet/ValueResolver.h"

class TemplateVariables;

// The names a report reads, from a JSON object of the command line: a text or number answers
// every read, a list one item per read (as the program's row cursors do) and starts again at
// every run. Backquoted literals and template variables answer as in the program; any other
// name comes back as it was written.
class ReportValueFile final : public ValueResolver
{
public:
    bool load(const QString &path, QString &error);
    void rewind() { m_cursors.clear(); }
    void setTemplates(TemplateVariables *templates) { m_templates = templates; }

    void GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int Flag) override;

private:
    QHash<QString, QString> m_values;
    QHash<QString, QStringList> m_lists;
    QHash<QString, int> m_cursors;
    TemplateVariables *m_templates = nullptr;
};
