#include "sheet/widgets/QVGride.h"

#include <algorithm>
#include <optional>

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "foundation/QVStringTools.h"
#include "sheet/GridRowCommands.h"

// Row heights: rows grow with the lines of their cells.

using namespace Qt::Literals::StringLiterals;

namespace
{
// The height of a text's lines in a column `width` wide, wrapped where a line is too long.
int linesHeight(const QFontMetrics &metrics, const QString &text, int width)
{
    // Laying the lines out is slow; lines that fit as they are need only be counted.
    const QStringList lines = text.split(u'\n');
    const bool fit = std::all_of(lines.cbegin(), lines.cend(), [&metrics, width](const QString &line) {
        return metrics.horizontalAdvance(line) <= width;
    });
    if (!fit)
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
    return static_cast<int>(lines.size()) * metrics.lineSpacing() - metrics.leading();
}

// The widest character a number is written with.
int numberWidth(const QFontMetrics &metrics)
{
    int widest = 0;
    for (const QChar ch : u"0123456789.,-"_s)
        widest = std::max(widest, metrics.horizontalAdvance(ch));
    return widest;
}
} // namespace

void TQVGride::SetRowHeight(int height)
{
    m_rowHeight = std::max(DefaultRowHeight, height);
    m_view->verticalHeader()->setDefaultSectionSize(m_rowHeight);
    m_footer->setFixedHeight(m_rowHeight);
    fitMultiLineRows();
}

void TQVGride::SetAutoHeightRows(bool on)
{
    m_autoHeightRows = on;
    fitMultiLineRows();
}

void TQVGride::FitRowHeight(int modelRow, int editCol, const QString &editText)
{
    if (modelRow < 0 || modelRow >= m_model->rowCount())
        return;
    const QFontMetrics plain = m_view->fontMetrics();
    // Finding the bold font costs more than measuring a row: only the current cell needs it.
    QFont boldFont = m_view->font();
    boldFont.setBold(true);
    std::optional<QFontMetrics> bold;
    const int numberCharWidth = numberWidth(plain);
    const QModelIndex current = m_view->currentIndex();
    int height = m_rowHeight;
    for (int c = 1; c < m_model->ColCount(); ++c)
    {
        const int width = m_view->columnWidth(c) - 2 * CellTextMargin;
        if (m_view->isColumnHidden(c) || width <= 0)
            continue;
        // The current cell is drawn in bold, its editor in the plain font.
        const bool drawnBold = c != editCol && current.row() == modelRow && current.column() == c;
        if (drawnBold && !bold)
            bold.emplace(boldFont);
        const QFontMetrics &metrics = drawnBold ? *bold : plain;
        if (c != editCol)
        {
            // Most cells are one short line, numbers above all: seen from the stored text,
            // without shaping it. A number is shown with a separator every three digits.
            const QString stored = m_model->Cell(c, modelRow + 1);
            const qsizetype shown = stored.size() + stored.size() / 3 + 1;
            const bool number = !drawnBold && std::all_of(stored.cbegin(), stored.cend(), [](QChar ch) {
                return (ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u',' || ch == u'-';
            });
            const int widestChar = number ? numberCharWidth : metrics.maxWidth();
            if (stored.isEmpty() || (!stored.contains(u'\n') && shown * widestChar <= width))
                continue;
        }
        const QString text =
            Durvan::LineBreaksToLF(c == editCol ? editText
                                                : m_model->index(modelRow, c).data(Qt::DisplayRole).toString());
        if (text.isEmpty() || (!text.contains(u'\n') && metrics.horizontalAdvance(text) <= width))
            continue;
        height = std::max(height, linesHeight(metrics, text, width) + 2 * CellTextMargin);
    }
    if (m_view->rowHeight(modelRow) == height)
        return;
    m_view->setRowHeight(modelRow, height);
    // An open editor takes the new height at once, not when the view lays out again.
    if (editCol >= 0)
        if (QWidget *editor = m_view->indexWidget(m_model->index(modelRow, editCol)))
            editor->setGeometry(m_view->visualRect(m_model->index(modelRow, editCol)));
}

void TQVGride::resetRowHeights()
{
    // The header keeps its sections over a model reset, and with them the heights of rows
    // that no longer hold what made them tall.
    QHeaderView *rows = m_view->verticalHeader();
    if (rows->length() != rows->count() * m_rowHeight)
        rows->setDefaultSectionSize(m_rowHeight);
}

void TQVGride::fitMultiLineRows()
{
    if (!m_autoHeightRows)
        return;
    // Only rows with line breaks: measuring every row would slow down large tables.
    const QList<int> rows = m_model->RowsWithLineBreaks();
    if (rows.isEmpty())
        return;
    // A header that is not drawing skips finding each row's place on screen as it resizes.
    QHeaderView *header = m_view->verticalHeader();
    header->setUpdatesEnabled(false);
    for (const int row : rows)
        FitRowHeight(row);
    header->setUpdatesEnabled(true);
}

void TQVGride::fitChangedRows(int fromCol, int fromRow, int toCol, int toRow)
{
    // A recalculation of the whole table leaves the heights alone; they follow what is typed.
    constexpr int ManyRows = 64;
    if (!m_autoHeightRows || toRow - fromRow >= ManyRows)
        return;
    for (int r = std::max(fromRow, 1); r <= std::min(toRow, m_model->DataRowCount()); ++r)
    {
        bool lines = m_view->rowHeight(r - 1) != m_rowHeight;
        for (int c = fromCol; c <= toCol && !lines; ++c)
            lines = m_model->Cell(c, r).contains(u'\n');
        if (lines)
            FitRowHeight(r - 1);
    }
}

void TQVGride::textEditorChanged(QPlainTextEdit *editor, int col, int row)
{
    if (lookUpText(editor, col, row))
        return;
    const QString text = editor->toPlainText();
    if (m_autoHeightRows)
        FitRowHeight(row - 1, col, text);
    emit EditChange(col, text, row);
}

namespace
{
// The editors remember how long the text was, so that only a text that grew at its end is
// completed: after a deletion the user wants less, not the same completion back.
const char *const TYPED_LENGTH = "grideTypedLength";

bool grewAtEnd(QWidget *editor, const QString &text, int caret, bool selection)
{
    const int before = editor->property(TYPED_LENGTH).toInt();
    editor->setProperty(TYPED_LENGTH, static_cast<int>(text.size()));
    return editor->hasFocus() && !selection && caret == text.size() && text.size() > before;
}
} // namespace

bool TQVGride::lookUpText(QPlainTextEdit *editor, int col, int row)
{
    if (!m_lookUp || m_inOnEdit)
        return false;
    const QString typed = editor->toPlainText();
    const QTextCursor cursor = editor->textCursor();
    if (!grewAtEnd(editor, typed, cursor.position(), cursor.hasSelection()) || typed.contains(u'\n'))
        return false;
    const QString completion = Durvan::LookUpCompletion(*m_model, col, row, typed);
    if (completion.isEmpty())
        return false;
    m_inOnEdit = true;
    editor->setPlainText(completion); // announced through textChanged, with the completed text
    QTextCursor selected = editor->textCursor();
    selected.setPosition(static_cast<int>(completion.size()));
    selected.setPosition(static_cast<int>(typed.size()), QTextCursor::KeepAnchor);
    editor->setTextCursor(selected);
    editor->setProperty(TYPED_LENGTH, static_cast<int>(typed.size()));
    m_inOnEdit = false;
    return true;
}
