/*
 * In-memory test double for the document screen: it parses a sheet from packed test bytes and
 * keeps field values and per-table cell grids in plain containers. It also records written field
 * names, requested GIDs and open callbacks so tests can check them.
 */
#pragma once

#include <QHash>
#include <QList>

#include "SheetPackTestSupport.h"
#include "sheet/DurvanDocument.h"
#include "support/ScriptedDocumentUi.h"

// The screen of a document, as plain containers; its dialogs are a DurvanTest::ScriptedDocumentUi.
class FakeScreen : public IDurvanDocumentScreen
{
public:
    explicit FakeScreen(const QString &config = SheetPackTest::DOCUMENT_SHEET) : config(config) { LoadSheet(); }

    // Rebuilds every grid, even when parsing fails, so each table starts with one row of Cols
    // empty cells; returns whether parsing succeeded.
    bool LoadSheet()
    {
        const bool ok = sheet.ReadFromBytes(SheetPackTest::PackBytes(config), false);
        grids.clear();
        for (int t = 0; t < sheet.TableCount(); ++t)
            grids.append(QList<QStringList>{QStringList(sheet.ConfigDataTable.at(t).Cols)});
        return ok;
    }

    // After ClearSheet this reports no sheet until a matching LoadSheetByGID call.
    TQVDurvan *Sheet() override { return sheetCleared ? nullptr : &sheet; }
    // Every requested gid is recorded, but only the current sheet's GID reloads it.
    bool LoadSheetByGID(const QString &gid, bool &newerProgramNeeded) override
    {
        newerProgramNeeded = false;
        requestedGids.append(gid);
        if (gid != sheet.ConfigDataInfo.GID)
            return false;
        sheetCleared = false;
        return LoadSheet();
    }
    void ClearSheet() override { sheetCleared = true; }

    // Names are lowercased, so lookups ignore case, while written keeps each name as given.
    QString GetValue(const QString &name) override { return values.value(name.toLower()); }
    void SetValue(const QString &name, const QString &value) override
    {
        values.insert(name.toLower(), value);
        written.append(name);
    }
    QString DefaultValue(const QString &name) override { return defaults.value(name.toLower()); }
    bool HasOperatorSelector(int fieldIndex) override { return fieldIndex == 0; }

    int RowCount(int table) override { return static_cast<int>(grids.at(table).size()); }
    // Columns past the row's end read as empty; an out-of-range row is not guarded.
    QString Cell(int table, int col, int row) override { return grids.at(table).at(row).value(col); }
    void SetRowCount(int table, int rows) override
    {
        QList<QStringList> &grid = grids[table];
        const int cols = sheet.ConfigDataTable.at(table).Cols;
        // Growing adds rows of Cols empty cells; shrinking drops trailing rows.
        grid.resize(rows, QStringList(cols));
    }
    // Indexes are unchecked, so callers must stay within RowCount and Cols.
    void SetCell(int table, int col, int row, const QString &text) override { grids[table][row][col] = text; }
    bool RowVisible(int table, int row) override { return !hidden.contains({table, row}); }
    QString AutoSaveFolder() override { return autoFolder; }
    // Counts calls so tests can check how often opening completed.
    void AfterOpen() override { ++afterOpen; }

    QString config;
    TQVDurvan sheet;
    bool sheetCleared = false;
    QHash<QString, QString> values;
    QHash<QString, QString> defaults;
    QStringList written;
    QStringList requestedGids;
    QList<QList<QStringList>> grids;
    QList<std::pair<int, int>> hidden;
    QString autoFolder;
    int afterOpen = 0;
};
