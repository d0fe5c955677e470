#pragma once

#include <memory>
#include <vector>

#include <QObject>
#include <QString>

#include "foundation/Result.h"
#include "sheet/EndCalcField.h"
#include "sheet/FormulaContext.h"
#include "sheet/FormulaHost.h"
#include "sheet/UnitCalculations.h"

// The fields below the invoice rows, without a window: their order, the rows they are grouped
// into, the end calculation over them and the access by sigil names. The field list widget
// shows one; the name resolver and the calculation driver talk to it.
class EndCalcFieldList final : public QObject, public FormulaFieldList
{
    Q_OBJECT
public:
    explicit EndCalcFieldList(QObject *parent = nullptr);
    ~EndCalcFieldList() override;
    Q_DISABLE_COPY_MOVE(EndCalcFieldList)

    int FIS = -1;
    int FES = -1;
    TECCalculation CalculationType = TECCalculation::ecRowByRow;
    // The sheet's conditional sets; owned by the sheet definition.
    TIFCalcs *IFCalcs = nullptr;

    // The context the list's formulas and visibility expressions run in (the invoice's); not
    // owned. Without one the list keeps a context of its own.
    void SetFormulaContext(const FormulaContext *context);
    const FormulaContext &Context() const;

    EndCalcField &AddItem(const QString &iFieldName, const QString &iCaption, const QString &iDefVaue,
                          const QString &iAttrib, const QString &iVisibleExp, int iCapWidth, int iMaxWidth);
    int Count() const { return static_cast<int>(m_items.size()); }
    EndCalcField &Item(int index) const { return *m_items.at(static_cast<std::size_t>(index)); }
    void Clear();

    // The row a field sits in, -1 when it stands on the list by itself.
    int RowOf(int index) const { return m_rowOf.at(static_cast<std::size_t>(index)); }
    int RowCount() const { return m_rowCount; }

    QString Formul() const { return m_formul; }
    void setFormul(const QString &text);
    QString FormulAfterIf() const { return m_formulAfterIf; }
    void setFormulAfterIf(const QString &text);
    // The name lists both formula sets resolve field names with.
    void setFormulaNames(const QStringList &names);

    // The whole end calculation over the running total; fails when a formula set cannot give a
    // usable number, with the fields as far as it got.
    Durvan::Result<ECAmount> CalculateAll(ECAmount iNum, ECAmount iBaseNum);
    bool GetSetValues(const QString &iName, QString &ioRetValue, bool GetSet, const QString &iValue);
    int ResolveName(const QString &iName) const;
    QString GetValueByCaption(const QString &iCaption) const;
    // Evaluates the visibility expressions; true when a field was shown or hidden.
    bool UpdateVisiblesByVisibleLogics();
    // Whether a row has a visible field.
    bool RowVisible(int row) const;

    // FormulaFieldList
    int FieldCount() const override { return Count(); }
    QString FieldText(int index) const override;
    void SetFieldText(int index, const QString &text) override;

signals:
    void OnChange(EndCalcField *field);
    void fieldAdded(int index);
    // Raised before the fields go, so whatever shows them can let go first.
    void aboutToClear();
    void visibilityChanged();

private:
    void fieldChanged(EndCalcField *field);

    std::vector<std::unique_ptr<EndCalcField>> m_items;
    std::vector<int> m_rowOf;
    int m_rowCount = 0;
    bool m_inGrouping = false;
    QString m_formul;
    QString m_formulAfterIf;
    TRowCalculations m_calculation;
    TRowCalculations m_calculationAfterIf;
    const FormulaContext *m_context = nullptr;
    mutable std::unique_ptr<FormulaScope> m_ownScope;
};
