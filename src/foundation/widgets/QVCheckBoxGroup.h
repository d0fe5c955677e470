/*
 * Declares a right-to-left row of check boxes, owned through unique pointers, with index-based
 * caption and check access. The checked set can be read and written as a single index or as a
 * 16-bit mask. Signals report a change, a mouse press on the group and focus leaving it.
 */
#pragma once

#include <memory>
#include <vector>

#include <QFrame>

class TQVCheckBox;

// A row of flat check boxes laid from the right edge leftwards, as a multiple or a single
// choice.
class TQVCheckBoxGroup final : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE setMultiSelect)
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(quint16 SelectedItems READ SelectedItems WRITE setSelectedItems)
public:
    explicit TQVCheckBoxGroup(QWidget *parent = nullptr);
    ~TQVCheckBoxGroup() override;

    void Add(const QString &iCaption, bool iChecked);
    void Clear();
    void Sort();
    QString GetItemCaption(int iIndex) const;
    bool SetItemCaption(int iIndex, const QString &iCaption);
    bool GetItemChecked(int iIndex) const;
    bool SetItemChecked(int iIndex, bool iChecked);
    QString SelctedTexts(const QString &iDelimiter) const;

    int ItemIndex() const;
    void setItemIndex(int value);
    bool MultiSelect() const { return FMultiSelect; }
    void setMultiSelect(bool value) { FMultiSelect = value; }
    int Count() const { return static_cast<int>(FItems.size()); }
    quint16 SelectedItems() const;
    void setSelectedItems(quint16 value);
    // Null when the index is out of range.
    TQVCheckBox *item(int index) const;

signals:
    void OnChange();
    void OnMouseDown();
    // Focus left the group and all of its boxes.
    void OnExit();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void itemToggled(int index);
    void handleFocusChanged(QWidget *old, QWidget *now);

    // In adding order; a box's index here matches the index captured in its toggle handler.
    std::vector<std::unique_ptr<TQVCheckBox>> FItems;
    // When false, any toggle leaves only the toggled box checked.
    bool FMultiSelect = true;
    // Set only while itemToggled rewrites the boxes.
    bool FInSetItems = false;
};
