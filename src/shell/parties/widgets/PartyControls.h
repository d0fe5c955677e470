#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

#include "foundation/SettingSwitch.h"
#include "foundation/widgets/QVStdCtrls.h"

class QAction;
class QBoxLayout;
class TShellEdit;

// The controls of the customer and seller pages, with the property names the settings files,
// sheets and the customer book address them by, and a signal when the user leaves them.

class TPartyEdit : public TQVEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPartyEdit)
    Q_PROPERTY(QString Text READ text WRITE setText)

public:
    explicit TPartyEdit(const QString &name, QWidget *parent = nullptr);

signals:
    void left();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

// The path of a picture: the button at its start chooses one, the one at its end clears it.
class TPictureEdit final : public TPartyEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPictureEdit)

public:
    explicit TPictureEdit(const QString &name, QWidget *parent = nullptr);

signals:
    void chooseRequested();
    void clearRequested();
};

// A plain memo: the bordered one's state bar leaves a two-line memo no room for its text.
class TPartyMemo final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPartyMemo)
    Q_PROPERTY(QStringList Lines READ Lines WRITE setLines)

public:
    explicit TPartyMemo(const QString &name, QWidget *parent = nullptr);
    QStringList Lines() const;
    void setLines(const QStringList &lines);

signals:
    void left();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

class TPartyCombo final : public TQVComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPartyCombo)
    Q_PROPERTY(int ItemIndex READ currentIndex WRITE setCurrentIndex)
    Q_PROPERTY(QString Text READ currentText WRITE setText)

public:
    TPartyCombo(const QString &name, const QStringList &items, bool editable, QWidget *parent = nullptr);
    // An editable box takes any text; a list selects the item of that text, if any.
    void setText(const QString &text);
};

// The customer and seller pages' own rules over the window's, in the current theme. A page
// sets them before it makes its controls, so each control is styled once, as it is made.
QString PartyStyleSheet();

// The printed heading of a party's block and the switch whether the printout carries the block,
// added to row: "lbl<party>Caption", "edt<party>Caption" and "chkShow<party>Info" ("Cust", "Com").
TShellEdit *AddHeadingControls(QBoxLayout *row, const QString &party, QAction *showBlock, const SettingSwitch &shown,
                               QWidget *parent);
