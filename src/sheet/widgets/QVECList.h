#pragma once

#include <vector>

#include <QScrollArea>

#include "foundation/widgets/QVUI.h"
#include "sheet/EndCalcFieldList.h"

class QVBoxLayout;
class TQVEC;

// A row of end-calculation fields laid side by side from the right edge.
class TGroupBox final : public QWidget
{
    Q_OBJECT
public:
    explicit TGroupBox(QWidget *parent = nullptr);

    void AddField(TQVEC *field);
    // Re-arranges the visible fields and shows the row while one of them is visible.
    void Arrange();
    const QList<TQVEC *> &Fields() const { return m_fields; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<TQVEC *> m_fields;
};

// The scrolling panel of end-calculation fields below the invoice rows. It shows the
// EndCalcFieldList it is given (the invoice's, which outlives it) and adds a field widget for
// each field the list gains.
class TQVECList final : public QScrollArea, public IQVTheme
{
    Q_OBJECT
    Q_PROPERTY(int ItemsHeight READ ItemsHeight)
    Q_PROPERTY(QString Formul READ Formul WRITE setFormul)
    Q_PROPERTY(QString FormulAfterIf READ FormulAfterIf WRITE setFormulAfterIf)
    Q_PROPERTY(QVEC::TECCalculation CalculationType READ CalculationType WRITE setCalculationType)
    Q_PROPERTY(bool ShowBottomBorder READ ShowBottomBorder WRITE setShowBottomBorder)
public:
    explicit TQVECList(EndCalcFieldList &fields, QWidget *parent = nullptr);
    ~TQVECList() override;
    Q_DISABLE_COPY_MOVE(TQVECList)

    EndCalcFieldList &Fields() { return m_fields; }

    TQVEC *AddItem(const QString &iFieldName, const QString &iCaption, const QString &iDefVaue, const QString &iAttrib,
                   const QString &iVisibleExp, int iCapWidth, int iMaxWidth);
    int Count() const { return m_fields.Count(); }
    TQVEC *Item(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    void Clear();
    Durvan::Result<ECAmount> CalculateAll(ECAmount iNum, ECAmount iBaseNum);
    bool GetSetValues(const QString &iName, QString &ioRetValue, bool GetSet, const QString &iValue);
    int ResolveName(const QString &iName) const { return m_fields.ResolveName(iName); }
    QString GetValueByCaption(const QString &iCaption) const { return m_fields.GetValueByCaption(iCaption); }
    void UpdateVisiblesByVisibleLogics();
    void Sort();
    int ItemsHeight() const;

    QString Formul() const { return m_fields.Formul(); }
    void setFormul(const QString &text) { m_fields.setFormul(text); }
    QString FormulAfterIf() const { return m_fields.FormulAfterIf(); }
    void setFormulAfterIf(const QString &text) { m_fields.setFormulAfterIf(text); }
    TECCalculation CalculationType() const { return m_fields.CalculationType; }
    void setCalculationType(TECCalculation value) { m_fields.CalculationType = value; }
    bool ShowBottomBorder() const { return m_showBottomBorder; }
    void setShowBottomBorder(bool value);

    bool ApplyTheme(TQVTheme theme) override;

signals:
    void OnChange(TQVEC *field);
    void OnSort();

private:
    void handleFieldAdded(int index);
    void handleCleared();

    EndCalcFieldList &m_fields;
    std::vector<TQVEC *> m_items;
    std::vector<TGroupBox *> m_groupBoxs;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_stack = nullptr;
    bool m_showBottomBorder = false;
    TQVTheme m_theme = TQVTheme::mtWhite;
};
