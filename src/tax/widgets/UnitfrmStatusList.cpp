#include "tax/widgets/UnitfrmStatusList.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVUI.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString CAPTION = u"مشاهده وضعیت"_s;
constexpr QSize CLIENT_SIZE(894, 354);
constexpr int MESSAGE_HEIGHT = 49;

TfrmStatusList::Shower &installedShower()
{
    static TfrmStatusList::Shower shower;
    return shower;
}
} // namespace

TfrmStatusList::TfrmStatusList(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(u"frmStatusList"_s);
    setWindowTitle(CAPTION);
    setLayoutDirection(Qt::RightToLeft);
    setFont(QFont(u"Vazir"_s, font().pointSize()));
    setSizeGripEnabled(true);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(u"lblMessage"_s);
    lblMessage->setFixedHeight(MESSAGE_HEIGHT);
    lblMessage->setWordWrap(true);
    // The start of the reading direction: the right edge, where the message begins.
    lblMessage->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    btnHelp = new TQVHelpButton(this);
    btnHelp->setObjectName(u"btnHelp"_s);
    mmoStatus = new QPlainTextEdit(this);
    mmoStatus->setObjectName(u"mmoStatus"_s);
    mmoStatus->setReadOnly(true);
    mmoStatus->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every line reads right to left, also one that starts with an English message or a tab: the
    // memo would otherwise lay each out by its first letter, and the captions' colons and the
    // messages' points would stand at the wrong end.
    QTextOption lines = mmoStatus->document()->defaultTextOption();
    lines.setTextDirection(Qt::RightToLeft);
    lines.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    mmoStatus->document()->setDefaultTextOption(lines);

    // The message keeps 10 pixels free at the top and the reading start; the help button sits in
    // the room kept at the far end.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(10, 10, 10, 0);
    top->addWidget(lblMessage, 1);
    top->addSpacing(12);
    top->addWidget(btnHelp, 0, Qt::AlignTop);
    layout->addLayout(top, 0, 0);
    layout->addWidget(mmoStatus, 1, 0);
    resize(CLIENT_SIZE);
    Durvan::ApplyThemeToForm(this);
    btnHelp->UpdateImage();
}

void TfrmStatusList::setShower(Shower shower)
{
    installedShower() = std::move(shower);
}

const TfrmStatusList::Shower &TfrmStatusList::shower()
{
    return installedShower();
}

void ShowStatusList(const QString &message, const StatusListCaptions &captions, const TStatusListData &data,
                    const QString &helpKeyword)
{
    if (data.isEmpty())
    {
        Durvan::ShowMessageDialog(NothingToShowText(), QString(), 0);
        return;
    }
    // Made without an owner, it opens centred over the main window.
    TfrmStatusList dialog(QApplication::activeWindow());
    // Messages come with CR LF line ends; a label would draw the CR at the start of the line.
    dialog.lblMessage->setText(QString(message).replace(u"\r\n"_s, u"\n"_s));
    dialog.mmoStatus->setPlainText(StatusListText(captions, data));
    dialog.btnHelp->setVisible(!helpKeyword.trimmed().isEmpty());
    dialog.btnHelp->setProperty("HelpKeyword", helpKeyword);
    if (TfrmStatusList::shower())
        TfrmStatusList::shower()(dialog);
    else
        dialog.exec();
}

void ShowLogsStatusList(const QString &message, const StatusListCaptions &captions, const TLCLogs &logs,
                        const QString &helpKeyword)
{
    ShowStatusList(message, captions, LogsStatusListData(logs), helpKeyword);
}
