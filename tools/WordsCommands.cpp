/*
 * Spells TEXT out in words on standard output; exit status 2 marks a bad --lang value or a wrong
 * argument count.
 */
#include "ToolCommand.h"

#include "foundation/UnitNumberToStr.h"

using namespace Qt::Literals::StringLiterals;

int runWordsCommand(const QStringList &args, ToolIo &io)
{
    QStringList rest = args;
    int language = 0;
    const qsizetype langAt = rest.indexOf(u"--lang"_s);
    if (langAt >= 0)
    {
        static const QStringList LANGUAGES = {u"fa"_s, u"en"_s, u"ar"_s};
        // A language's position in LANGUAGES is its number, so omitting --lang means fa (0); an
        // unknown or missing value gives -1.
        language = static_cast<int>(LANGUAGES.indexOf(rest.value(langAt + 1)));
        if (language < 0)
        {
            io.err << "words: --lang takes fa, en or ar\n";
            return 2;
        }
        // Drops the flag and its value so that only TEXT remains.
        rest.remove(langAt, 2);
    }
    if (rest.size() != 1)
    {
        io.err << "usage: durvan-tool words TEXT [--lang fa|en|ar]\n";
        return 2;
    }
    io.out << Durvan::NumberOrDateToWords(rest.constFirst(), language) << '\n';
    return 0;
}
