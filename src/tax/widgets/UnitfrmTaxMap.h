#pragma once

#include <QDialog>
#include <QList>

#include "foundation/widgets/QVUI.h"
#include "tax/ITaxServices.h"
#include "tax/TaxColumnMap.h"

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class ITaxEditorFactory;
class ITaxSendSource;
class TQVComboBox;
class TQVHelpButton;

// One row of the map: the tax field's caption beside the list of invoice columns.
class TLCCapCombo final : public QWidget
{
    Q_OBJECT

public:
    explicit TLCCapCombo(QWidget *parent = nullptr);

    QString Caption() const;
    void setCaption(const QString &caption);
    int ItemIndex() const;
    void setItemIndex(int index);
    // Replaces the list and leaves no selection.
    void setItems(const QStringList &items);
    void setComboFontColor(const QColor &color);
    TQVComboBox *combo() const { return FCombo; }

signals:
    void itemIndexChanged(int index);

private:
    QLabel *FLable = nullptr;
    TQVComboBox *FCombo = nullptr;
};

// The column map dialog: which invoice column feeds each of the 30 body fields of the tax
// invoice, kept per sheet; confirming it hands the invoice to a fresh tax invoice editor.
class TfrmTaxMap final : public QDialog, public ITaxColumnMap, public IQVTheme
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTaxMap)

public:
    // editors may be null until the editor exists; GoSendTax then opens nothing.
    TfrmTaxMap(ITaxSendSource &source, ITaxEditorFactory *editors, QWidget *parent = nullptr);
    ~TfrmTaxMap() override;

    QList<TLCMapSourceInfo> &SourceCols() override { return m_map.sources(); }
    void UpdateSourceColsStrList() override;
    bool ResolveByMap() override;
    QString Map() const override { return m_map.mapText(); }
    void setMap(const QString &map) override;
    int ResolvedCount() const override { return m_map.resolvedCount(); }
    bool GoSendTax() override;
    int ShowModal() override;

    // The rows' bands follow the form's background.
    bool ApplyTheme(TQVTheme theme) override;

    void setEditorFactory(ITaxEditorFactory *editors) { m_editors = editors; }

    void btnOkClick();
    void mnuResetClick();

    const TaxColumnMap &model() const { return m_map; }
    TLCCapCombo *row(int field) const { return FCapCombos.value(field); }

    QToolButton *btnMenu = nullptr;
    TQVHelpButton *btnHelp = nullptr;
    QPushButton *btnOk = nullptr;
    QLabel *lblInstruction = nullptr;
    QScrollArea *scrlbxMain = nullptr;
    QMenu *pmMain = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showModel();

    ITaxSendSource &m_source;
    ITaxEditorFactory *m_editors;
    TaxColumnMap m_map;
    QList<TLCCapCombo *> FCapCombos;
    bool m_showing = false;
};
