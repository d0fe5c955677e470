#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

class TQVFlowPanel;

// The colours a tile paints with.
struct TQVQBankSliderColors
{
    QColor BorderColor;
    QColor FillColor;
    QColor HoverColor;
    QColor CaptionColor;
    QColor KeyColor;
    QColor ActionBtnColor;
    QColor ActionBtnHoverColor;
    QColor ActionBtnTextColor;

    bool operator==(const TQVQBankSliderColors &) const = default;
    // A tile's own colours; the slider's differ only in a black border.
    static TQVQBankSliderColors tileDefaults();
    static TQVQBankSliderColors sliderDefaults();
};

// One tile of the quick-access slider: the goods' description and code, and, while the pointer
// is on it, round buttons with quantities.
class TQVQBankSliderButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVQBankSliderButton)
    Q_PROPERTY(QString Key READ Key WRITE setKey)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
    Q_PROPERTY(int Padd READ Padd WRITE setPadd)
    Q_PROPERTY(int ActionBtnSpace READ ActionBtnSpace WRITE setActionBtnSpace)

public:
    explicit TQVQBankSliderButton(QWidget *parent = nullptr);

    QString Key() const { return m_key; }
    void setKey(const QString &key);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QStringList ActionBtnCaptions() const { return m_actionCaptions; }
    void setActionBtnCaptions(const QStringList &captions);
    int Padd() const { return m_padd; }
    void setPadd(int padd);
    int ActionBtnSpace() const { return m_actionBtnSpace; }
    void setActionBtnSpace(int space);

    const TQVQBankSliderColors &colors() const { return m_colors; }
    void setColors(const TQVQBankSliderColors &colors);

    bool isHovered() const { return FIsHover; }
    // Where the action buttons were last painted (empty until then, and while not hovered).
    const QList<QRect> &actionButtonRects() const { return FBtnRects; }
    // The action button under a point; -1 for none.
    int actionButtonAt(QPoint point) const;
    // The action buttons' places for the tile's present size: above the goods code, which stays
    // readable while they show.
    QList<QRect> layoutActionButtons() const;
    // Where the goods code is written.
    QRect keyArea() const;

signals:
    void OnClickActionBtns(Qt::MouseButton button, const QString &value, Qt::KeyboardModifiers shift, int index);
    void OnClick(Qt::MouseButton button, Qt::KeyboardModifiers shift);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect innerBox() const;
    void setHover(bool hover);

    QString m_key;
    QString m_caption;
    int m_tag = 0;
    TQVQBankSliderColors m_colors = TQVQBankSliderColors::tileDefaults();
    QStringList m_actionCaptions = {QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("10"),
                                    QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("100"),
                                    QStringLiteral("200")};
    int m_padd = 5;
    int m_actionBtnSpace = 5;
    bool FIsHover = false;
    QPoint FMousePos;
    int FLastHoverBtn = -1;
    QList<QRect> FBtnRects;
};

// The tiles, in order; clearing frees them.
class TQVQBankSliderButtonList
{
public:
    ~TQVQBankSliderButtonList() { Clear(); }
    void Clear();
    void append(TQVQBankSliderButton *tile) { m_tiles.append(tile); }
    int count() const { return static_cast<int>(m_tiles.size()); }
    TQVQBankSliderButton *at(int index) const { return m_tiles.at(index); }
    int indexOf(const TQVQBankSliderButton *tile) const;

private:
    QList<TQVQBankSliderButton *> m_tiles;
};

// The scrollable column of quick-access tiles.
class TQVQBankSlider final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVQBankSlider)

public:
    explicit TQVQBankSlider(QWidget *parent = nullptr);
    ~TQVQBankSlider() override;

    TQVQBankSliderButtonList Items;

    // Appends a tile; `buttons` holds one value a line.
    TQVQBankSliderButton *Add(const QString &caption, const QString &key, const QString &buttons);
    void Clear();
    TQVFlowPanel *flowPanel() const { return FFPanel; }

    const TQVQBankSliderColors &colors() const { return m_colors; }
    // Stored, and the fill, border and action-button colours passed to every tile.
    void setColors(const TQVQBankSliderColors &colors);
    int Padd() const { return m_padd; }
    void setPadd(int padd) { m_padd = padd; }
    int ActionBtnSpace() const { return m_actionBtnSpace; }
    void setActionBtnSpace(int space) { m_actionBtnSpace = space; }

signals:
    void OnClickActionBtns(Qt::MouseButton button, const QString &value, Qt::KeyboardModifiers shift, int itemIndex,
                           int index);
    void OnClick(Qt::MouseButton button, Qt::KeyboardModifiers shift, int itemIndex);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void giveColors(TQVQBankSliderButton *tile) const;

    TQVFlowPanel *FFPanel = nullptr;
    TQVQBankSliderColors m_colors = TQVQBankSliderColors::sliderDefaults();
    int m_padd = 5;
    int m_actionBtnSpace = 5;
};
