/*
 * Runs the "report" subcommands. render loads an XML layout, binds a JSON value file, sets record
 * counts, prepares the report and exports it by file suffix. pagesetup passes paper size,
 * orientation, margins and move to setUpPaper and prints the resulting paper. eval evaluates one
 * expression with the engine's functions and optional values. markup converts text through the
 * binding's templates. ToolBinding ties a ReportValueFile to a ReportBinding with the window-less
 * hosts.
 */
#include "ToolCommand.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>

#include "ReportValueFile.h"
#include "report/PageSetup.h"
#include "report/ReportBinding.h"
#include "report/ReportDocumentExport.h"
#include "report/ReportEngine.h"
#include "report/ReportExport.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr auto USAGE = "usage: durvan-tool report render LAYOUT.xml --values VALUES.json [--rows NAME=N]... "
                       "[--dpi N] -o OUT.pdf|OUT.png|OUT.jpg|OUT.bmp|OUT.gif|OUT.html|OUT.rtf\n"
                       "       durvan-tool report pagesetup WxH portrait|landscape --margins L,R,T,B [--move H,V] "
                       "[--rotate]\n"
                       "       durvan-tool report eval EXPR [--values VALUES.json]\n"
                       "       durvan-tool report markup [--plain] TEXT\n";

// No window stands behind the command line: its switches and options keep their defaults.
const TemplateHost NO_WINDOW_TEMPLATES;
const Durvan::Report::ReportValueHost NO_WINDOW_VALUES;

// The program's functions and values over a value file, as a report run of the window has them.
class ToolBinding
{
public:
    // Members are built in declaration order, so values exists before the binding receives it. The
    // binding exists before values is given the binding's templates. Swapping the two members
    // would hand the binding an unbuilt value file.
    ToolBinding() : binding(values, nullptr, NO_WINDOW_TEMPLATES, NO_WINDOW_VALUES)
    {
        values.setTemplates(&binding.templates());
    }

    // Declared before binding on purpose; see the constructor.
    ReportValueFile values;
    Durvan::Report::ReportBinding binding;
};

// Carriage returns and line feeds shown as "\r" and "\n", so one result is one line.
QString oneLine(QString text)
{
    return text.replace(u'\r', u"\\r"_s).replace(u'\n', u"\\n"_s);
}

void registerFonts()
{
    for (const QString &name : {u"VAZIR"_s, u"VAZIRBOLD"_s})
        QFontDatabase::addApplicationFont(u":/fonts/"_s + name);
}

int render(const QStringList &args, ToolIo &io)
{
    QString layoutPath;
    QString valuesPath;
    QString outPath;
    // The dpi only affects image output; PDF, HTML and RTF ignore it.
    double dpi = 150;
    QList<std::pair<QString, int>> rows;
    for (qsizetype i = 0; i < args.size(); ++i)
    {
        const QString &arg = args.at(i);
        const bool hasNext = i + 1 < args.size();
        if (arg == u"--values"_s && hasNext)
            valuesPath = args.at(++i);
        else if (arg == u"-o"_s && hasNext)
            outPath = args.at(++i);
        else if (arg == u"--dpi"_s && hasNext)
        {
            bool ok = false;
            dpi = args.at(++i).toDouble(&ok);
            if (!ok || dpi < 10 || dpi > 1200)
            {
                io.err << "report render: --dpi takes a number from 10 to 1200\n";
                return 2;
            }
        }
        else if (arg == u"--rows"_s && hasNext)
        {
            const QString rowsArgument = args.at(++i);
            // The split is at the last '=', so a name may contain '='. "a=b=3" gives name "a=b"
            // and count 3. "=3" has equals 0, leaves ok false and is refused.
            const qsizetype equals = rowsArgument.lastIndexOf(u'=');
            bool ok = false;
            const int count = equals > 0 ? rowsArgument.mid(equals + 1).toInt(&ok) : 0;
            if (!ok || count < 0)
            {
                io.err << "report render: --rows takes NAME=N with N a whole number\n";
                return 2;
            }
            rows.append({rowsArgument.left(equals), count});
        }
        else if (layoutPath.isEmpty() && !arg.startsWith(u'-'))
            layoutPath = arg;
        else
        {
            io.err << USAGE;
            return 2;
        }
    }
    // The layout, values and output paths are all required; a missing one prints usage with exit
    // 2.
    if (layoutPath.isEmpty() || valuesPath.isEmpty() || outPath.isEmpty())
    {
        io.err << USAGE;
        return 2;
    }

    // The layout file is opened before the values load but read only when the engine loads it. An
    // unreadable layout therefore fails before any value file is touched.
    QFile layoutFile(layoutPath);
    if (!layoutFile.open(QIODevice::ReadOnly))
    {
        io.err << "report render: cannot read " << layoutPath << ": " << layoutFile.errorString() << '\n';
        return 1;
    }
    ToolBinding tool;
    ReportValueFile &values = tool.values;
    QString error;
    if (!values.load(valuesPath, error))
    {
        io.err << "report render: " << error << '\n';
        return 1;
    }

    registerFonts();
    Durvan::Report::ReportEngine engine;
    if (const auto loaded = engine.loadLayout(layoutFile.readAll()); !loaded)
    {
        io.err << "report render: " << loaded.error().message << '\n';
        return 1;
    }
    // Record counts are set after the layout loads and before prepare.
    for (const auto &[name, count] : rows)
        engine.setRecordCount(name, count);
    // The binding is given a callback that rewinds the value file, so its values can be read from
    // the start again.
    tool.binding.install(engine, [&values] { values.rewind(); });
    const auto prepared = engine.prepare();
    if (!prepared)
    {
        io.err << "report render: " << prepared.error().message << '\n';
        return 1;
    }

    // The suffix is lowercased, so "OUT.PDF" takes the PDF path. Every suffix other than pdf, html
    // and rtf goes to exportImages.
    const QString suffix = QFileInfo(outPath).suffix().toLower();
    if (suffix == u"pdf"_s)
    {
        Durvan::Report::PdfInfo info;
        info.title = prepared.value().name;
        info.author = prepared.value().author;
        info.creator = u"durvan-tool"_s;
        if (const auto written = exportPdf(prepared.value(), outPath, info); !written)
        {
            io.err << "report render: " << written.error().message << '\n';
            return 1;
        }
        io.out << prepared.value().pages.size() << " page(s): " << outPath << '\n';
        return 0;
    }
    if (suffix == u"html"_s || suffix == u"rtf"_s)
    {
        const auto written =
            suffix == u"html"_s ? exportHtml(prepared.value(), outPath) : exportRtf(prepared.value(), outPath);
        if (!written)
        {
            io.err << "report render: " << written.error().message << '\n';
            return 1;
        }
        io.out << prepared.value().pages.size() << " page(s): " << outPath << '\n';
        return 0;
    }
    const auto written = exportImages(prepared.value(), outPath, dpi);
    if (!written)
    {
        io.err << "report render: " << written.error().message << '\n';
        return 1;
    }
    // Image export may write more than one file, and the names it reports are listed.
    io.out << written.value().size() << " page(s): " << written.value().join(u' ') << '\n';
    return 0;
}

// Numbers separated by the separator, exactly as many as asked for.
bool readNumbers(const QString &text, QChar separator, qsizetype count, QList<double> &numbers)
{
    // The list is cleared first, so a failed parse never keeps earlier numbers. The count must
    // match exactly: "10,10,10" fails for four margins. Values such as "inf" are refused as not
    // finite.
    numbers.clear();
    const QStringList parts = text.split(separator);
    if (parts.size() != count)
        return false;
    for (const QString &part : parts)
    {
        bool ok = false;
        numbers << part.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(numbers.back()))
            return false;
    }
    return true;
}

QString millimetres(double value)
{
    // Zero, negative zero included, prints as "0", and other values use the shortest exact form.
    // For example, 210 prints "210" and 12.5 prints "12.5".
    return QString::number(value == 0 ? 0.0 : value, 'g', QLocale::FloatingPointShortest);
}

// Arguments come in any order. The first bare argument is read as WxH, such as "210x297", and both
// sides must be above 0. An orientation word is taken once; a repeated one is tried as a size and
// fails.
int pageSetup(const QStringList &args, ToolIo &io)
{
    QList<double> size;
    QList<double> margins;
    QList<double> move{0, 0};
    Durvan::Report::PaperRecord paper;
    Durvan::Report::PageSetup setup;
    bool haveOrientation = false;
    for (qsizetype i = 0; i < args.size(); ++i)
    {
        const QString &arg = args.at(i);
        const bool hasNext = i + 1 < args.size();
        bool ok = true;
        if (arg == u"--margins"_s && hasNext)
            ok = readNumbers(args.at(++i), u',', 4, margins);
        else if (arg == u"--move"_s && hasNext)
            ok = readNumbers(args.at(++i), u',', 2, move);
        else if (arg == u"--rotate"_s)
            setup.rotate = true;
        else if ((arg == u"portrait"_s || arg == u"landscape"_s) && !haveOrientation)
        {
            paper.landscape = arg == u"landscape"_s;
            haveOrientation = true;
        }
        else if (size.isEmpty() && !arg.startsWith(u'-'))
            ok = readNumbers(arg, u'x', 2, size) && size[0] > 0 && size[1] > 0;
        else
            ok = false;
        if (!ok)
        {
            io.err << USAGE;
            return 2;
        }
    }
    // Size, margins and orientation are required, while move stays 0,0 unless given.
    if (size.isEmpty() || margins.isEmpty() || !haveOrientation)
    {
        io.err << USAGE;
        return 2;
    }
    paper.width = size[0];
    paper.height = size[1];
    setup.marginLeft = margins[0];
    setup.marginRight = margins[1];
    setup.marginTop = margins[2];
    setup.marginBottom = margins[3];
    setup.moveH = move[0];
    setup.moveV = move[1];
    // The printed paper comes from setUpPaper's result, not from the values given.
    const Durvan::Report::PaperRecord result = Durvan::Report::setUpPaper(paper, setup);
    io.out << "paper " << millimetres(result.width) << " x " << millimetres(result.height) << ' '
           << (result.landscape ? "landscape" : "portrait") << " margins " << millimetres(result.marginLeft) << ' '
           << millimetres(result.marginRight) << ' ' << millimetres(result.marginTop) << ' '
           << millimetres(result.marginBottom) << '\n';
    return 0;
}

// The first argument other than "--values FILE" is the expression, so --values may stand before or
// after it. A second expression prints usage.
int eval(const QStringList &args, ToolIo &io)
{
    QString expression;
    QString valuesPath;
    bool haveExpression = false;
    for (qsizetype i = 0; i < args.size(); ++i)
    {
        if (args.at(i) == u"--values"_s && i + 1 < args.size())
            valuesPath = args.at(++i);
        else if (!haveExpression)
        {
            expression = args.at(i);
            haveExpression = true;
        }
        else
        {
            io.err << USAGE;
            return 2;
        }
    }
    if (!haveExpression)
    {
        io.err << USAGE;
        return 2;
    }
    ToolBinding tool;
    QString error;
    if (!valuesPath.isEmpty() && !tool.values.load(valuesPath, error))
    {
        io.err << "report eval: " << error << '\n';
        return 1;
    }
    Durvan::Report::ReportEngine engine;
    // Installed without a rewind callback, unlike render.
    tool.binding.install(engine);
    Durvan::Report::ExpressionContext context;
    // Names in the expression are looked up in the binding's values, from the value file when one
    // was loaded.
    context.getValue = [&tool](const QString &name) { return tool.binding.values().MainReportGetValue(name, false); };
    context.functions = &engine.functions();
    // An ExpressionError from evaluation becomes a message and exit code 1.
    try
    {
        io.out << oneLine(Durvan::Report::evaluateScript(expression, context)) << '\n';
    }
    catch (const Durvan::Report::ExpressionError &failure)
    {
        io.err << "report eval: " << failure.message() << '\n';
        return 1;
    }
    return 0;
}

int markup(const QStringList &args, ToolIo &io)
{
    // "--plain" is recognised only as the first argument, and exactly one TEXT must follow.
    const bool plain = !args.isEmpty() && args.at(0) == u"--plain"_s;
    const QStringList rest = plain ? args.mid(1) : args;
    if (rest.size() != 1)
    {
        io.err << USAGE;
        return 2;
    }
    ToolBinding tool;
    // Converted with a fresh binding whose templates come from the window-less host.
    io.out << oneLine(tool.binding.templates().AdvTextToHTML(rest.at(0), plain)) << '\n';
    return 0;
}
} // namespace

// The sub-command word is removed before each handler parses, and an unknown word prints usage
// with exit 2.
int runReportCommand(const QStringList &args, ToolIo &io)
{
    const QString sub = args.value(0);
    if (sub == u"render"_s)
        return render(args.mid(1), io);
    if (sub == u"pagesetup"_s)
        return pageSetup(args.mid(1), io);
    if (sub == u"eval"_s)
        return eval(args.mid(1), io);
    if (sub == u"markup"_s)
        return markup(args.mid(1), io);
    io.err << USAGE;
    return 2;
}
