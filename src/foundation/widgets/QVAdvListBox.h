#pragma once

#include <QListView>
#include <QPixmap>

#include "foundation/widgets/QVUI.h"

class QStandardItemModel;
class QVAdvListFilterModel;

// One entry of the list: a picture, a bold caption, a small info line and a wrapped note.
struct TQVAdvListBoxItem
{
    QString Caption;
    QString Info;
    QString Note;
    QString TagStr;
    QString GID;
    QPixmap Image;
};

// A scrolling list of rich entries, filtered by a search text: a view over a model, drawn by
// its own delegate.
class TQVAdvListBox final : public QListView, public IQVTheme
{
    Q_OBJECT
    Q_PROPERTY(QString Filter READ Filter WRITE setFilter)
public:
    static constexpr int ImageWidth = 80;
    static constexpr int ImageHeight = 80;
    static constexpr int ItemHeight = ImageHeight + 12;
    static constexpr int ItemStep = 100;

    // The colours the entries are drawn with; the theme sets them.
    struct Colors
    {
        QColor caption = Qt::black;
        QColor info = QColor(0x80, 0x80, 0x80);
        QColor note = QColor(0x80, 0x80, 0x80);
        QColor normal = Qt::white;
        QColor selected = QColor(0xEA, 0xEA, 0xF1);
    };

    explicit TQVAdvListBox(QWidget *parent = nullptr);
    ~TQVAdvListBox() override;

    void AddItem(const QString &iCaption, const QString &iInfo, const QString &iNote, const QString &iTagStr,
                 const QString &iGID, const QPixmap &iBitmap);
    void Clear();
    int Count() const;
    // Lays the shown entries out again in list order.
    void Sort();
    TQVAdvListBoxItem Items(int index) const;
    // The selected entry's position in the list, -1 for none.
    int Selected() const { return FLastSelected; }
    // Selects an entry as a click on it does.
    void SelectItem(int index);
    bool IsItemShown(int index) const;
    // The entry drawn at that point of the viewport, -1 for none.
    int ItemAt(const QPoint &position) const;

    QString Filter() const { return FFilter; }
    void setFilter(const QString &filter);

    bool ApplyTheme(TQVTheme theme) override;
    const Colors &colors() const { return m_colors; }

signals:
    void OnSelect(int index);
    void OnDblClickSelect(int index);

private:
    QStandardItemModel *m_model = nullptr;
    QVAdvListFilterModel *m_filter = nullptr;
    Colors m_colors;
    int FLastSelected = -1;
    QString FFilter;
};
