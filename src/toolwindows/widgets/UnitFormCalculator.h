#pragma once

#include <QDialog>
#include <QList>
#include <QQueue>

#include "toolwindows/CalculatorModel.h"
#include "toolwindows/widgets/CalculatorTarget.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class TCalcHistoryList;
class TCalcKey;
class TCalcScrollThumb;

// The program's small calculator: a frameless window of its own colours with a painted history,
// the result and a key pad. The main window keeps one for itself (shown again with its history);
// the edit mode makes a fresh one for the focused control and writes the result back into it.
class TfrmCalculator final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCalculator)

public:
    static constexpr int ClientWidth = 356;
    static constexpr int InitialClientHeight = 464;
    static constexpr int PadHeight = 260;

    explicit TfrmCalculator(QWidget *parent = nullptr);
    ~TfrmCalculator() override;

    CalculatorModel &model() { return m_model; }
    TCalculatorMode CalculatorMode() const { return m_model.mode(); }
    bool FromExistWindow() const { return FFromExistWindow; }
    QString resultCaption() const;
    QList<TCalcKey *> keys() const { return m_keys; }
    TCalcKey *key(const QString &caption) const;
    QAction *menuAction(const QString &name) const;
    // Presses the pad's key of that caption as a mouse press on it would.
    void PressButtonByCaption(const QString &caption);
    // Gives the oldest pressed key back its colour (the 150 ms timer's step).
    void releaseOldestKey();

    // Shows a calculator for mainForm: the given one (kept by its caller) or, without one, a
    // fresh one that goes when closed. With takeText, the focused control's number is the first
    // input, and in the edit mode "=" writes the result back into that control.
    static TfrmCalculator *ShowCalculator(QWidget *mainForm, bool takeText, TCalculatorMode mode,
                                          TfrmCalculator *calculator);

signals:
    // A key that cannot act here sounded the system's beep.
    void beeped();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTitle();
    void buildDisplay();
    void buildPad();
    void buildMenu();
    void onKeyPressed(TCalcKey *key);
    void RefreshDisplay();
    void placeList();
    void moveThumb(int top);
    void actExitExecute();
    void startMove();
    void writeBack();

    CalculatorModel m_model;
    CalculatorTarget m_target;
    bool FFromExistWindow = false;
    QWidget *m_title = nullptr;
    QLabel *m_caption = nullptr;
    QToolButton *m_menuButton = nullptr;
    QMenu *m_menu = nullptr;
    QWidget *pnlDisplay = nullptr;
    QWidget *pnlCList = nullptr;
    TCalcHistoryList *lstClacs = nullptr;
    TCalcScrollThumb *pnlScrollDisplay = nullptr;
    QLabel *lblSummury = nullptr;
    QWidget *pnlBtns = nullptr;
    QList<TCalcKey *> m_keys;
    QQueue<TCalcKey *> btnDownQueue;
    QTimer *tmrBtnDoUp = nullptr;
    QList<QAction *> m_menuActions;
};
