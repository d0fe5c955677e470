#pragma once

#include <QDialog>
#include <QList>

class QLabel;

// The about box: the program's name and version, the links to the maker's site and a short
// text, over a picture. A click anywhere but on a link closes it.
class TfrmAbout final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAbout)

public:
    static constexpr int PictureWidth = 900;
    static constexpr int PictureHeight = 380;

    explicit TfrmAbout(QWidget *parent = nullptr);

    QList<QLabel *> links() const { return m_links; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QLabel *> m_links;
};
