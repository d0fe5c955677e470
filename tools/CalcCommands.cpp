/*
 * Drives the calculator model from the command line: each word is turned into a key caption and
 * pressed, then the model's lines and its result are printed. Words made only of digits and dots
 * are pressed one character at a time. The listed operator and command keys are pressed whole. Any
 * other word stops the run with exit 2.
 */
#include "ToolCommand.h"

#include <QRegularExpression>

#include "toolwindows/CalculatorModel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The key a word stands for: a key's caption, or a character typed for it.
QString captionOf(const QString &word)
{
    if (word == u"*"_s)
        return u"×"_s;
    if (word == u"/"_s)
        return u"÷"_s;
    // Both brackets and the bracket pair all map to the one grouping key.
    if (word == u"("_s || word == u")"_s || word == u"()"_s)
        return CalculatorModel::KeyGroup.toString();
    return word;
}
} // namespace

int runCalcCommand(const QStringList &args, ToolIo &io)
{
    if (args.isEmpty())
    {
        io.err << "usage: durvan-tool calc KEY...  (captions such as 12 + - * / ( % = C CE)\n";
        return 2;
    }
    static const QRegularExpression typed(u"^[0-9.]+$"_s);
    static const QStringList commands{u"+"_s,
                                      u"-"_s,
                                      u"×"_s,
                                      u"÷"_s,
                                      CalculatorModel::KeyPercent.toString(),
                                      CalculatorModel::KeyClearAll.toString(),
                                      CalculatorModel::KeyClearEntry.toString(),
                                      CalculatorModel::KeyBackspace.toString(),
                                      CalculatorModel::KeyGroup.toString(),
                                      CalculatorModel::KeyEquals.toString()};
    CalculatorModel calculator;
    for (const QString &word : args)
    {
        const QString caption = captionOf(word);
        if (typed.match(caption).hasMatch())
        {
            // Example: 12.5 presses 1, 2, . and 5 in turn. These presses are not checked for a
            // beep.
            for (const QChar c : caption)
                calculator.PressButtonByCaption(QString(c));
        }
        else if (commands.contains(caption))
        {
            // A refused key is reported, but the run goes on with the next word.
            if (calculator.PressButtonByCaption(caption) == CalculatorModel::KeyResult::Beep)
                io.err << "beep: " << word << '\n';
        }
        else
        {
            io.err << "calc: unknown key " << word << '\n';
            return 2;
        }
    }
    for (const CalculatorModel::Line &line : calculator.lines())
        io.out << line.text << '\n';
    io.out << calculator.resultText() << '\n';
    return 0;
}
