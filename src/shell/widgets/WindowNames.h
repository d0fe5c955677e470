#pragma once

#include <memory>

#include "sheet/NameResolver.h"

class QObject;
class QWidget;
class TfrmDurvanMain;

// The controls of a window as sheets name them: by object name, letter case ignored. Edits,
// labels, memos, combo boxes, spin boxes, check boxes and actions give their text; any other
// kind of control reads as empty and ignores writes.
class TFormNamedControls : public NamedControls
{
public:
    explicit TFormNamedControls(QWidget &form) : m_form(form) {}

    bool HasControl(const QString &name) const override;
    void GetSetControlText(const QString &name, bool get, QString &result, const QString &value) override;
    QString GetSetLabelCaption(const QString &name, bool get, const QString &value) override;
    void HideLabel(const QString &name) override;

protected:
    QObject *find(const QString &name) const;

    QWidget &m_form;
};

// What the main window offers the name resolver, and the resolver itself: made when the window
// is created, installed as the program's resolver until the window goes.
class TMainWindowNames final : public NameResolverHost
{
public:
    explicit TMainWindowNames(TfrmDurvanMain &window);
    ~TMainWindowNames() override;
    TMainWindowNames(const TMainWindowNames &) = delete;
    TMainWindowNames &operator=(const TMainWindowNames &) = delete;

    TQVGrideModel *GridOfTable(int table) override;
    EndCalcFieldList *FieldList() override;
    QStringList ColumnNames(int table) const override;
    NamedControls *MainControls() override;
    void ColumnCaptionChanged(int table, int col, const QString &caption) override;

private:
    class MainControlsImpl;

    TfrmDurvanMain &m_window;
    std::unique_ptr<MainControlsImpl> m_controls;
    NameResolver m_resolver;
};
