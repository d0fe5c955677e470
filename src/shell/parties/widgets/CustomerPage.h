#pragma once

#include <QList>
#include <QWidget>

class Invoice;
class QAction;
class QLabel;
class QToolButton;
class SettingSwitch;
class TPartyCombo;
class TPartyEdit;
class TShellEdit;
class TShellLabel;

// The customer page "tsCustumer": the invoice's customer fields under their captions. Every edit
// shows an `Invoice` header value and writes what is typed back into it; the page holds no value
// of its own. The quick search and the customer book are the window's to run.
class CustomerPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomerPage)

public:
    enum class CodeState
    {
        Plain,
        Found,
        NotFound,
    };

    // selectCustomer: "انتخاب", the customer book in select mode, which the strip above the grid
    // offers as well; showBlock: the switch whether the printout carries the customer block, and
    // shown the setting it shows, which the page's box shows too.
    CustomerPage(Invoice &invoice, QAction *selectCustomer, QAction *showBlock, const SettingSwitch &shown,
                 QAction *manageBook, QWidget *parent = nullptr);

    TShellEdit *captionEdit() const { return m_edtCustCaption; }
    // The caption labels in the order they were made.
    const QList<TShellLabel *> &labels() const { return m_labels; }
    // The controls sheets and the customer book may address by name.
    QList<QWidget *> namedControls() const;
    // The code edit's colour after a quick search.
    void setCodeState(CodeState state);

signals:
    // Enter in the code edit, or the quick search button.
    void quickSearchRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    QWidget *buildCommands(QAction *selectCustomer, QAction *showBlock, const SettingSwitch &shown,
                           QAction *manageBook);

    Invoice &m_invoice;
    TShellEdit *m_edtCustCaption = nullptr;
    TPartyEdit *m_edtCustCode = nullptr;
    TPartyCombo *m_cmbCustType = nullptr;
    QList<TPartyEdit *> m_edits;
    QList<TShellLabel *> m_labels;
};

// The strip above the grid "pnlTopEdit": the customer's name and one more fact, with a button to
// choose a customer. Clicking the texts asks for the customer page.
class CustomerStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomerStrip)

public:
    CustomerStrip(QAction *selectCustomer, QWidget *parent = nullptr);

    void setSummary(const QString &caption, const QString &name, const QString &fact);
    // Short without the button when the summary is switched off or the customer page is hidden.
    void setCompact(bool compact);

signals:
    void customerPageRequested();

private:
    TShellLabel *m_lblTopCustNameCap = nullptr;
    TShellLabel *m_lblTopCustName = nullptr;
    TShellLabel *m_lblTopCustExInfo = nullptr;
    QToolButton *m_btnTopSelectCust = nullptr;
};
