#pragma once

#include <functional>

#include <QDialog>

#include "tax/TaxStatusList.h"

class QLabel;
class QPlainTextEdit;
class TLCLogs;
class TQVHelpButton;

// A small modal dialog: a message above a read-only text of rows (TfrmStatusList).
class TfrmStatusList final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmStatusList)

public:
    explicit TfrmStatusList(QWidget *parent = nullptr);

    QLabel *lblMessage = nullptr;
    TQVHelpButton *btnHelp = nullptr;
    QPlainTextEdit *mmoStatus = nullptr;

    // In place of the modal loop: gets the filled dialog. Tests install one so that nothing waits
    // for a click; an empty function restores the loop.
    using Shower = std::function<void(TfrmStatusList &dialog)>;
    static void setShower(Shower shower);
    static const Shower &shower();
};

// Shows the rows modally; with no rows, only the message that there is nothing to show.
void ShowStatusList(const QString &message, const StatusListCaptions &captions, const TStatusListData &data,
                    const QString &helpKeyword);
// The errors and warnings of a validation log, as rows.
void ShowLogsStatusList(const QString &message, const StatusListCaptions &captions, const TLCLogs &logs,
                        const QString &helpKeyword);
