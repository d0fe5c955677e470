/*
 * Prints what a document file holds: the header first, then the fields that are not cells, then
 * the cells grouped by table and row. The file is read under the program's size ceiling and
 * converted first if it is in the old format. It is then decoded with a password provider that can
 * answer only with the --password value. Any read failure exits with 1, and bad arguments exit
 * with 2.
 */
#include "ToolCommand.h"

#include <QMap>

#include "foundation/CappedFileRead.h"
#include "sheet/DurvanDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const char *const USAGE = "usage: durvan-tool doc dump FILE.qkf [--password P]\n";

int dump(const QString &path, const std::optional<QString> &password, ToolIo &io)
{
    // The same ceiling as the program's own open path.
    Durvan::Result<QByteArray> opened = Durvan::ReadFileCapped(path, Durvan::DOCUMENT_SIZE_LIMIT);
    if (!opened)
    {
        io.err << "doc: " << path << ": " << opened.error().message << '\n';
        return 1;
    }
    QByteArray bytes = std::move(opened.value());
    if (Durvan::IsOldDurvanFormat(bytes))
    {
        const Durvan::Result<QByteArray> converted = Durvan::ConvertOldDocumentBytes(bytes);
        if (!converted.ok())
        {
            io.err << "doc: " << path << ": unreadable old-format file\n";
            return 1;
        }
        io.out << "old format: shown as converted\n";
        bytes = converted.value();
    }
    bool asked = false;
    // The reader calls this only for a protected document, so asked tells a locked file from a
    // damaged one. The password is handed back only when check accepts it.
    const Durvan::PasswordProvider provider = [&](const std::function<bool(const QString &)> &check) {
        asked = true;
        return password && check(*password) ? password : std::nullopt;
    };
    const Durvan::Result<TDurvanDocumentContent> read = Durvan::ReadDurvanDocument(bytes, provider);
    if (!read.ok())
    {
        io.err << "doc: " << path << ": "
               << (asked ? (password ? "wrong password" : "protected, give --password") : "unreadable document")
               << '\n';
        return 1;
    }
    const TDurvanDocumentContent &content = read.value();
    const TDurvanFileHeader &h = content.Header;
    // The recovery text is shown only for a protected document, and the options only when they
    // start with a brace.
    io.out << "Version: " << Durvan::DocumentVersionOf(h.Version) << '\n'
           << "protected: " << (content.Key ? "yes" : "no") << '\n'
           << "FGID: " << h.FGID << '\n'
           << "ColsName: " << h.ColsName << '\n'
           << "Rows: " << h.Rows << '\n'
           << "ECsName: " << h.ECsName << '\n'
           << "recovery: " << (content.Key ? h.Atr1 : QString()) << '\n'
           << "payment: " << h.Atr2 << '\n'
           << "options: " << (h.Atr3.startsWith(u'{') ? h.Atr3 : u"none"_s) << '\n'
           << "fields:\n";

    // cells: table -> row -> column -> text
    QMap<int, QMap<int, QMap<int, QString>>> cells;
    for (const TDurvanField &field : content.Fields)
    {
        int table = 0, col = 0, row = 0;
        // Fields whose key parses as a cell go into the map. All others are printed at once, under
        // the fields: heading.
        if (Durvan::ParseCellKey(field.Key, table, col, row))
            cells[table][row][col] = field.Value;
        else
            io.out << "  " << field.Key << " = " << field.Value << '\n';
    }
    const QStringList tables = h.ColsName.split(u'|');
    // Tables run to whichever is larger: the number of names in ColsName, or the highest table
    // number seen plus one. Example: ColsName A,B|C with a cell in table 3 prints tables 0 to 3,
    // and the last two have no names.
    for (int t = 0; t < std::max<int>(static_cast<int>(tables.size()), cells.isEmpty() ? 0 : cells.lastKey() + 1); ++t)
    {
        const QStringList cols = tables.value(t).split(u',');
        io.out << "table " << t << ": " << tables.value(t) << '\n';
        for (auto row = cells[t].cbegin(); row != cells[t].cend(); ++row)
        {
            QStringList texts;
            // Example: columns A,B and a row with a cell in column 3 give a width of 4, and the
            // unset columns print as empty text.
            const int width = std::max<int>(static_cast<int>(cols.size()), row->isEmpty() ? 0 : row->lastKey() + 1);
            for (int c = 0; c < width; ++c)
                texts.append(row->value(c));
            io.out << "  row " << row.key() << ": " << texts.join(u" | "_s) << '\n';
        }
    }
    return 0;
}
} // namespace

int runDocCommand(const QStringList &args, ToolIo &io)
{
    if (args.value(0) == u"dump"_s && args.size() == 2)
        return dump(args.at(1), std::nullopt, io);
    if (args.value(0) == u"dump"_s && args.size() == 4 && args.at(2) == u"--password"_s)
        return dump(args.at(1), args.at(3), io);
    io.err << USAGE;
    return 2;
}
