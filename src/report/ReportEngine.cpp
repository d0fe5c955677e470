#include "report/ReportEngine.h"

#include <cmath>

#include <QRegularExpression>

#include "foundation/CurrencyFunctions.h"
#include "foundation/Logging.h"
#include "report/NumberIsolation.h"
#include "report/ReportMarkup.h"
#include "report/ReportPainter.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// Stand-ins for numbers known only once the page is placed or the whole report is laid out.
const QString PAGE_TOKEN = u"\uE000P\uE001"_s;
const QString TOTAL_TOKEN = u"\uE000T\uE001"_s;
// Text measured in place of a stand-in: wide enough for any page number a report reaches.
const QString TOKEN_MEASURE = u"000"_s;

struct BandInstance
{
    double height = 0;
    std::vector<ReportObject> objects;
};

// The decimals of a "%W.Pn" format string (W and P optional, as in "%2.2n"); -1 for any other.
int numericFormatDecimals(const QString &format)
{
    static const QRegularExpression pattern(u"^%\\d*(?:\\.(\\d{1,2}))?[nN]$"_s);
    const QRegularExpressionMatch match = pattern.match(format.trimmed());
    if (!match.hasMatch())
        return -1;
    return match.capturedView(1).isEmpty() ? 2 : match.capturedView(1).toInt();
}

QString formatValue(const ReportObject &memo, const QString &value, int moneyDecimals)
{
    switch (memo.displayFormat)
    {
    case DisplayFormat::Numeric:
    {
        const int decimals = numericFormatDecimals(memo.formatString);
        return decimals < 0 ? AutoFormatNumberText(value, moneyDecimals) : FixedNumberText(value, decimals);
    }
    case DisplayFormat::Boolean:
    {
        if (memo.formatString.isEmpty())
            return value;
        const qsizetype comma = memo.formatString.indexOf(u',');
        const QString yes = comma < 0 ? memo.formatString : memo.formatString.left(comma);
        const QString no = comma < 0 ? QString() : memo.formatString.mid(comma + 1);
        return isTrueText(value) ? yes : no;
    }
    case DisplayFormat::Date:
    {
        if (memo.formatString.isEmpty())
            return value;
        const QDateTime moment = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        return moment.isValid() ? moment.toString(memo.formatString) : value;
    }
    case DisplayFormat::Text:
        break;
    }
    return value;
}

// A value may name the page number and count the way a memo does ("[Page#]", "[TotalPages#]",
// as the program's "<Page>" gives them); they are filled in like the memo's own.
QString fillPageNumbers(const QString &value)
{
    if (!value.contains(u'['))
        return value;
    QString result = value;
    result.replace(u"[Page#]"_s, PAGE_TOKEN, Qt::CaseInsensitive)
        .replace(u"[TotalPages#]"_s, TOTAL_TOKEN, Qt::CaseInsensitive);
    return result;
}

QString forMeasuring(const QString &text)
{
    if (!text.contains(QChar(0xE000)))
        return text;
    QString result = text;
    result.replace(PAGE_TOKEN, TOKEN_MEASURE).replace(TOTAL_TOKEN, TOKEN_MEASURE);
    return result;
}

class LayoutRun
{
public:
    // totalPages: the page count of an earlier run, for scripts that ask for it (0: unknown).
    LayoutRun(const ReportLayout &layout, const QHash<QString, int> &counts, const ExpressionContext &base,
              const ReportEngine::ShownValueHook &shownValue, const QDateTime &now, int totalPages, int moneyDecimals)
        : m_layout(layout), m_counts(counts), m_now(now), m_totalPages(totalPages), m_moneyDecimals(moneyDecimals)
    {
        m_context = base;
        m_context.systemVariable = [this](const QString &name) { return systemVariable(name); };
        m_context.scriptVariable = [this](const QString &name) { return scriptVariable(name); };
        if (shownValue)
            m_context.shownValue = [this, shownValue](const QString &name) { return shownValue(name, m_html); };
    }

    // Whether a script asked for the page count, which the run could only guess.
    bool askedTotalPages() const { return m_askedTotal; }

    PreparedReport run()
    {
        m_report.name = m_layout.name;
        m_report.author = m_layout.author;
        for (const ReportPage &page : m_layout.pages)
        {
            if (page.visible)
                runPage(page);
        }
        const QString total = QString::number(m_report.pages.size());
        for (PreparedPage &page : m_report.pages)
        {
            for (ReportObject &object : page.objects)
            {
                if (object.kind == ObjectKind::Memo && object.text.contains(TOTAL_TOKEN))
                    object.text.replace(TOTAL_TOKEN, total);
            }
        }
        return std::move(m_report);
    }

private:
    std::optional<QString> systemVariable(const QString &name) const
    {
        const auto is = [&name](QStringView wanted) { return name.compare(wanted, Qt::CaseInsensitive) == 0; };
        if (is(u"Page#") || is(u"Page"))
            return PAGE_TOKEN;
        if (is(u"TotalPages#") || is(u"TotalPages"))
            return TOTAL_TOKEN;
        if (is(u"Line"))
            return QString::number(m_line);
        if (is(u"Line#"))
            return QString::number(m_lineAll);
        if (is(u"Date"))
            return m_now.date().toString(u"yyyy/MM/dd"_s);
        if (is(u"Time"))
            return m_now.time().toString(u"HH:mm:ss"_s);
        return std::nullopt;
    }

    // In a script the numbers are needed as numbers: the page the band is being built for, and
    // the count of the run before.
    std::optional<QString> scriptVariable(const QString &name)
    {
        const auto is = [&name](QStringView wanted) { return name.compare(wanted, Qt::CaseInsensitive) == 0; };
        if (is(u"Page#") || is(u"Page"))
        {
            m_askedPage = true;
            return QString::number(m_pageNumber);
        }
        if (is(u"TotalPages#") || is(u"TotalPages"))
        {
            m_askedTotal = true;
            return QString::number(m_totalPages);
        }
        return systemVariable(name);
    }

    const ReportBand *firstBand(const ReportPage &page, BandType type) const
    {
        for (const ReportBand &band : page.bands)
        {
            if (band.type == type && band.visible)
                return &band;
        }
        return nullptr;
    }

    void runPage(const ReportPage &page)
    {
        m_page = &page;
        m_repeatHeader = nullptr;
        startPage(true);
        for (const ReportBand &band : page.bands)
        {
            if (!band.visible)
                continue;
            switch (band.type)
            {
            case BandType::Header:
                put(band);
                m_repeatHeader = &band;
                break;
            case BandType::MasterData:
            {
                const int count = band.dataSet.isEmpty() ? 1 : std::max(0, m_counts.value(band.dataSet, 0));
                for (int record = 0; record < count; ++record)
                {
                    m_line = record + 1;
                    ++m_lineAll;
                    put(band);
                }
                m_repeatHeader = nullptr;
                break;
            }
            case BandType::Footer:
                put(band);
                break;
            case BandType::Child:
                if (band.parentBand.isEmpty())
                    put(band);
                break;
            case BandType::ReportTitle:
            case BandType::PageHeader:
            case BandType::PageFooter:
            case BandType::Summary:
                break;
            }
        }
        for (const ReportBand &band : page.bands)
        {
            if (band.visible && band.type == BandType::Summary)
                put(band);
        }
        finishPage();
    }

    void startPage(bool first)
    {
        PreparedPage prepared;
        prepared.paperWidth = m_page->paperWidth;
        prepared.paperHeight = m_page->paperHeight;
        prepared.landscape = m_page->landscape;
        prepared.background = m_page->background;
        prepared.backgroundPrintable = m_page->backgroundPrintable;
        m_report.pages.push_back(std::move(prepared));
        ++m_pageNumber;
        m_y = m_page->marginTop;
        const ReportBand *footer = firstBand(*m_page, BandType::PageFooter);
        m_limit = m_page->paperHeight - m_page->marginBottom - (footer ? footer->height : 0);
        m_bodyStarted = false;
        if (first)
        {
            if (const ReportBand *title = firstBand(*m_page, BandType::ReportTitle))
                putFixed(*title);
        }
        if (const ReportBand *header = firstBand(*m_page, BandType::PageHeader))
            putFixed(*header);
        if (!first && m_repeatHeader)
            putFixed(*m_repeatHeader);
    }

    void finishPage()
    {
        if (const ReportBand *footer = firstBand(*m_page, BandType::PageFooter))
        {
            const BandInstance instance = build(*footer);
            add(instance, m_page->paperHeight - m_page->marginBottom - footer->height);
        }
    }

    // A band placed where the flow stands, on a new page when it does not fit.
    void put(const ReportBand &band)
    {
        // A band of fixed height knows its page before its scripts run; a stretching one is
        // built again on the next page when its scripts asked for the page number.
        const auto breakPage = [this] {
            finishPage();
            startPage(false);
        };
        if (!band.stretch && m_bodyStarted && m_y + band.height > m_limit + 1e-6)
            breakPage();
        m_askedPage = false;
        BandInstance instance = build(band);
        if (m_bodyStarted && m_y + instance.height > m_limit + 1e-6)
        {
            breakPage();
            if (m_askedPage)
                instance = build(band);
        }
        add(instance, m_y);
        m_y += instance.height;
        m_bodyStarted = true;
        putChildren(band);
    }

    // Title and page header: always on the page they start.
    void putFixed(const ReportBand &band)
    {
        const BandInstance instance = build(band);
        add(instance, m_y);
        m_y += instance.height;
        putChildren(band);
    }

    void putChildren(const ReportBand &parent)
    {
        if (parent.name.isEmpty())
            return;
        for (const ReportBand &band : m_page->bands)
        {
            if (band.visible && band.type == BandType::Child && band.parentBand == parent.name)
                put(band);
        }
    }

    void add(const BandInstance &instance, double top)
    {
        PreparedPage &page = m_report.pages.back();
        const QString number = QString::number(m_pageNumber);
        for (ReportObject object : instance.objects)
        {
            object.bounds.translate(m_page->marginLeft, top);
            if (object.kind == ObjectKind::Memo && object.text.contains(PAGE_TOKEN))
                object.text.replace(PAGE_TOKEN, number);
            page.objects.push_back(std::move(object));
        }
    }

    BandInstance build(const ReportBand &band)
    {
        BandInstance instance;
        instance.height = band.height;
        const auto format = [this](const ReportObject *memo) {
            return [memo, decimals = m_moneyDecimals](const QString &value) {
                QString text = formatValue(*memo, value, decimals);
                // Among right-to-left words a number keeps its own order, as the grid shows it.
                if (memo->rightToLeft)
                    text = isolateNumberLike(text, memo->html);
                return fillPageNumbers(text);
            };
        };
        for (const ReportObject &object : band.objects)
        {
            if (!object.visible)
                continue;
            ReportObject out = object;
            out.highlights.clear();
            if (object.kind == ObjectKind::Memo)
            {
                m_html = object.html;
                out.text = expandText(object.text, m_context, format(&object));
                // A memo that is one number needs no marks: every output lays it out left to right.
                if (isOneNumberLike(out.text, object.html))
                    out.text.remove(LEFT_TO_RIGHT_ISOLATE).remove(POP_DIRECTIONAL_ISOLATE);
                // Invoice values may bring markup of their own into the memo.
                if (object.html)
                {
                    if (const Result<void> markup = checkMarkupDepth(out.text); !markup)
                        throw ExpressionError(u"memo %1: %2"_s.arg(object.name, markup.error().message));
                }
                for (const Highlight &highlight : object.highlights)
                {
                    if (highlight.active && evaluateCondition(highlight.condition, m_context))
                    {
                        if (highlight.fill.isValid())
                            out.fill = highlight.fill;
                        if (highlight.fontColor.isValid())
                            out.font.color = highlight.fontColor;
                    }
                }
                const QString measured = forMeasuring(out.text);
                MemoTextCache *const texts = m_report.texts.get();
                std::shared_ptr<const MemoText> laidOut;
                if (object.shrinkToFit && !measured.isEmpty())
                    out.font.size = fittingFontSize(out, measured);
                else if (isOneNumberLike(measured, object.html))
                    out.font.size = oneLineFontSize(out, measured, texts, &laidOut);
                if (object.stretch && !measured.isEmpty())
                {
                    if (!laidOut)
                        laidOut = layOutMemoText(out, measured, texts);
                    const double needed = memoTextHeight(*laidOut);
                    if (needed > out.bounds.height())
                        out.bounds.setHeight(needed);
                }
                // Page numbers are measured by a stand-in; only the text painted as measured keeps
                // its layout.
                if (measured == out.text)
                    out.laidOut = std::move(laidOut);
            }
            instance.objects.push_back(std::move(out));
        }
        if (band.stretch)
            stretchBand(band, instance);
        return instance;
    }

    // A stretched band grows to its tallest object, and the objects that reached the band's
    // bottom in the layout grow with it, so the cells of one table row stay one height.
    static void stretchBand(const ReportBand &band, BandInstance &instance)
    {
        double bottom = band.height;
        for (const ReportObject &object : instance.objects)
            bottom = std::max(bottom, object.bounds.bottom());
        if (bottom <= band.height + 1e-6)
            return;
        std::size_t i = 0;
        for (const ReportObject &design : band.objects)
        {
            if (!design.visible)
                continue;
            ReportObject &object = instance.objects[i++];
            if (std::abs(design.bounds.bottom() - band.height) > 0.01)
                continue;
            if (design.bounds.height() > 0)
                object.bounds.setBottom(bottom);
            else
                object.bounds.moveTop(bottom);
        }
        instance.height = bottom;
    }

    const ReportLayout &m_layout;
    const QHash<QString, int> &m_counts;
    QDateTime m_now;
    ExpressionContext m_context;
    PreparedReport m_report;
    const ReportPage *m_page = nullptr;
    const ReportBand *m_repeatHeader = nullptr;
    double m_y = 0;
    double m_limit = 0;
    bool m_bodyStarted = false;
    int m_pageNumber = 0;
    int m_totalPages = 0;
    int m_moneyDecimals = DEFAULT_MONEY_DECIMALS;
    bool m_askedPage = false;
    bool m_askedTotal = false;
    int m_line = 0;
    int m_lineAll = 0;
    bool m_html = false; // the memo being evaluated renders HTML
};
} // namespace

Result<void> ReportEngine::loadLayout(const QByteArray &xml)
{
    Result<ReportLayout> layout = readReportLayout(xml);
    if (!layout)
        return layout.error();
    m_layout = std::move(layout).value();
    return {};
}

void ReportEngine::setRecordCount(const QString &dataSet, int count)
{
    m_recordCounts.insert(dataSet, count);
}

int ReportEngine::recordCount(const QString &dataSet) const
{
    return m_recordCounts.value(dataSet, 0);
}

bool ReportEngine::setMemoText(const QString &name, const QString &text)
{
    ReportObject *object = m_layout.findObject(name);
    if (!object || object->kind != ObjectKind::Memo)
        return false;
    object->text = text;
    return true;
}

bool ReportEngine::setObjectVisible(const QString &name, bool visible)
{
    if (ReportObject *object = m_layout.findObject(name))
    {
        object->visible = visible;
        return true;
    }
    // A block such as the customer's may be a whole band.
    for (ReportPage &page : m_layout.pages)
    {
        for (ReportBand &band : page.bands)
        {
            if (band.name.compare(name, Qt::CaseInsensitive) == 0)
            {
                band.visible = visible;
                return true;
            }
        }
    }
    return false;
}

bool ReportEngine::setPictureLink(const QString &name, const QString &path)
{
    ReportObject *object = m_layout.findObject(name);
    if (!object || object->kind != ObjectKind::Picture)
        return false;
    object->pictureLink = path;
    return true;
}

bool ReportEngine::setHighlightActive(const QString &name, bool active)
{
    ReportObject *object = m_layout.findObject(name);
    if (!object || object->highlights.empty())
        return false;
    for (Highlight &highlight : object->highlights)
        highlight.active = active;
    return true;
}

Result<PreparedReport> ReportEngine::prepare()
{
    if (m_beginDocument)
        m_beginDocument();
    ExpressionContext context;
    context.getValue = m_getValue;
    context.functions = &m_functions;
    const QDateTime now = m_now.isValid() ? m_now : QDateTime::currentDateTime();
    try
    {
        // A script that asks for the page count gets the count of the run before; the run is
        // repeated until the count it was given is the count it made (a few times at most).
        int total = 0;
        for (int attempt = 0;; ++attempt)
        {
            LayoutRun run(m_layout, m_recordCounts, context, m_shownValue, now, total, m_moneyDecimals);
            PreparedReport report = run.run();
            const int made = int(report.pages.size());
            if (!run.askedTotalPages() || made == total || attempt == 3)
                return report;
            total = made;
            if (m_beginDocument)
                m_beginDocument();
        }
    }
    catch (const ExpressionError &error)
    {
        qCWarning(lcReport) << error.message();
        return makeError(2, error.message());
    }
    catch (const std::exception &error)
    {
        // Out of memory, most likely: the run is given up and the program goes on.
        qCWarning(lcReport) << "the report run failed:" << error.what();
        return makeError(2, u"the report run failed: %1"_s.arg(QString::fromLocal8Bit(error.what())));
    }
}

QStringList PreparedReport::pageTexts(std::size_t page) const
{
    QStringList texts;
    if (page >= pages.size())
        return texts;
    for (const ReportObject &object : pages[page].objects)
    {
        if (object.kind == ObjectKind::Memo)
            texts << object.text;
    }
    return texts;
}
} // namespace Durvan::Report
