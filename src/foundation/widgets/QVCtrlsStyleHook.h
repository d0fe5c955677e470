#pragma once

#include <QTabWidget>

// The main window's page controls show no border of their own: the pages reach the control's
// edges, and each page fills itself in the light page colour.
class TPageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit TPageControl(QWidget *parent = nullptr);
};

class TTabSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TTabSheet(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
