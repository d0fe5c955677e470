#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

#include "exchange/Workbook.h"

// The preview of the import dialog: the worksheet's used range, columns headed by their letters
// and rows by their numbers from 1. Cells outside the chosen rows, and cells of columns that are
// not imported, are greyed.
class ImportPreviewModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportPreviewModel)

public:
    static constexpr QRgb GREYED = 0xE0E0E0;

    explicit ImportPreviewModel(QObject *parent = nullptr);

    void setWorksheet(Durvan::Worksheet sheet);
    const Durvan::Worksheet &worksheet() const { return m_sheet; }
    // Rows from..to, counted from 1 as the rows are numbered.
    void setRange(int from, int to);
    // Each column's list choice; below 1 is not imported.
    void setChoices(const QList<int> &choices);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool greyed(int row, int col) const;

    Durvan::Worksheet m_sheet;
    int m_from = 1;
    int m_to = 0;
    QList<int> m_choices;
};
