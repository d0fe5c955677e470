#pragma once

#include <map>

#include <QString>

#include "sheet/TemplateVariables.h"
#include "sheet/ValueResolver.h"

// Named values as a window shows them, letter case ignored; any other name goes through the
// template variables and comes back as written when nothing knows it, as the program's
// resolver answers. Header only: the suites that use it link the sheet library.
class TemplateNames : public ValueResolver
{
public:
    void GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int) override
    {
        Result = Value;
        if (!Get)
            return;
        const auto found = values.find(Name.trimmed().toLower());
        Result = found != values.end() ? found->second : templates->ResolveTemplateVariable(Name.trimmed());
    }

    std::map<QString, QString> values; // by lower-cased name
    TemplateVariables *templates = nullptr;
};
