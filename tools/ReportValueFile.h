#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "sheet/ValueResolver.h"

class TemplateVariables;

// The names a report reads, from a JSON object of the command line: a text or number answers
// every read, a list one item per read (as the program's row cursors do) and starts again at
// every run. Backquoted literals and template variables answer as in the program; any other
// name comes back as it was written. As in the program, a write is taken only by a name that
// holds a value (here: one the file gives), and a secret's name reads as empty and takes none.
class ReportValueFile final : public ValueResolver
{
public:
    bool load(const QString &path, QString &error);
    void rewind() { m_cursors.clear(); }
    void setTemplates(TemplateVariables *templates) { m_templates = templates; }

    void GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int Flag) override;
    bool LastWriteTaken() const override { return m_writeTaken; }

private:
    QHash<QString, QString> m_values;
    QHash<QString, QStringList> m_lists;
    QHash<QString, int> m_cursors;
    TemplateVariables *m_templates = nullptr;
    bool m_writeTaken = true;
};
