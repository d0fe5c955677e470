#pragma once

#include <QString>

// What the templates popup asks of the window's document commands.
class ITemplateCommands
{
public:
    virtual ~ITemplateCommands() = default;
    // The current invoice written as a template file under that full path.
    virtual bool SaveTemplate(const QString &path) = 0;
    // A new invoice from the template: its sheet, rows and fields, no file name.
    virtual bool CallUpTemplate(const QString &path) = 0;
    // The template's contents taken into the current invoice, which keeps its sheet and name.
    virtual bool AppendTemplate(const QString &path) = 0;
};
