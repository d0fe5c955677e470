#pragma once

#include <QWidget>

// Lays its children out in a grid of equal cells, in the order of their "Tag" (children with a
// negative tag are left where they are); with AutoHeight it is as tall as its rows.
class TQVFlowPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVFlowPanel)
    Q_PROPERTY(int BlockWidth READ BlockWidth WRITE setBlockWidth)
    Q_PROPERTY(int BlockHeight READ BlockHeight WRITE setBlockHeight)
    Q_PROPERTY(int Padd READ Padd WRITE setPadd)
    Q_PROPERTY(int Space READ Space WRITE setSpace)
    Q_PROPERTY(bool AutoHeight READ AutoHeight WRITE setAutoHeight)

public:
    explicit TQVFlowPanel(QWidget *parent = nullptr);

    int BlockWidth() const { return m_blockWidth; }
    void setBlockWidth(int width);
    int BlockHeight() const { return m_blockHeight; }
    void setBlockHeight(int height);
    int Padd() const { return m_padd; }
    void setPadd(int padd);
    int Space() const { return m_space; }
    void setSpace(int space);
    bool AutoHeight() const { return m_autoHeight; }
    void setAutoHeight(bool automatic);

    // Places the children again.
    void Realign();
    // The columns a client width holds, at least 1.
    int columnsFor(int clientWidth) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_blockWidth = 200;
    int m_blockHeight = 100;
    int m_padd = 5;
    int m_space = 10;
    bool m_autoHeight = true;
    bool m_realigning = false;
};
