/*
 * Shared pieces for the web-service windows: message and question boxes sent through
 * Durvan::ShowMessageDialog, small widget factories that name, size and fill buttons and search
 * boxes, a theme-aware message colour, and the note text for each SMS send mode. TSmsNotePanel is
 * a frame holding a wrapped label and a toggle button, and its height is fixed by Expand or
 * Collapse and worked out again on each resize while expanded. A single set of "window/mode" keys,
 * kept for the whole run, records collapses made with the toggle button. ShowFor reads that set,
 * so a panel opens collapsed for a window and mode the user collapsed earlier.
 */
#include "books/widgets/WebServiceUi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextDocument>
#include <QToolButton>

#include "books/QVApiSession.h"
#include "books/WebServiceTexts.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Ask compares the dialog's result with this value, and only that result counts as Yes.
constexpr int MR_YES = 6;

// The notes the user collapsed during this run, by window and mode.
QSet<QString> &collapsedNotes()
{
    // A function-local static, built on first use and shared by every TSmsNotePanel until the
    // program ends; no code here removes an entry.
    static QSet<QString> notes;
    return notes;
}

QString noteKey(const QString &window, TSendSMSMode mode)
{
    // The window name and the mode's integer value joined by a slash. For example, window
    // "frmSend" with a mode whose value is 2 gives "frmSend/2", so the same mode is remembered
    // separately in each window.
    return window + u'/' + QString::number(static_cast<int>(mode));
}
} // namespace

namespace WebServiceUi
{
bool DomainSelectionPending(const TQVApiSession &session, bool showMessage)
{
    // Once a domain is selected this returns false straight away, and no message is shown even
    // when showMessage is set.
    if (session.DomainSelected())
        return false;
    if (showMessage)
        Durvan::ShowMessageDialog(WebServiceTexts::DomainWait, WebServiceTexts::DomainWaitCaption, 0);
    return true;
}

void ShowError(const QString &text)
{
    // The fixed error heading sits on its own line above the caller's text, and no caption is
    // passed.
    Durvan::ShowMessageDialog(WebServiceTexts::ErrorBelow + u'\n' + text, QString(), 0);
}

void ShowMessage(const QString &text, const QString &caption)
{
    Durvan::ShowMessageDialog(text, caption, 0);
}

bool Ask(const QString &text, const QString &caption)
{
    // Passes 4 where the plain messages pass 0, and turns the dialog's result into a bool.
    return Durvan::ShowMessageDialog(text, caption, 4) == MR_YES;
}

QString SmsNote(TSendSMSMode mode)
{
    namespace T = WebServiceTexts;
    // Both remote modes get the own-gateway note and the ad mode gets the three ad notes. Every
    // other mode falls through to the pattern-service list below.
    if (mode == TSendSMSMode::ssmRemoteSMS || mode == TSendSMSMode::ssmRemoteSMSAd)
        return T::NoteHead + u'\n' + T::OwnGatewayNote;
    if (mode == TSendSMSMode::ssmSMSAd)
        return QStringList{T::NoteHead, T::AdNote1, T::AdNote2, T::AdNote3}.join(u'\n');
    // The rules of the maker's pattern service, in our words.
    return QStringList{T::NoteHead, u"* نام صادر کننده (فرستنده) باید پیش از ارسال در سایت سرویس ثبت شده باشد."_s,
                       u"* این سرویس تنها برای پیامهای اطلاع رسانی است؛ پیام تبلیغاتی و لینک ارسال نکنید."_s,
                       u"* ارسال هر گونه پیامک تهدید آمیز ممنوع است."_s,
                       u"* پیام را با خطاب به گیرنده آغاز کنید و نام فرستنده را در آن بیاورید."_s}
        .join(u'\n');
}

QToolButton *SmallButton(const QString &name, const QString &text, QWidget *parent, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    // At least 26 by 26, so a one-character caption still gives a square that is easy to click.
    button->setMinimumSize(26, 26);
    return button;
}

QColor MessageColor(const QColor &onLight)
{
    // On the dark theme the colour is made lighter by QColor::lighter(220), which is 2.2 times the
    // brightness. On every other theme it comes back unchanged.
    return Durvan::CurrentTheme() == TQVTheme::mtDark ? onLight.lighter(220) : onLight;
}

void ShowColoredText(QLabel *label, const QString &text, const QColor &onLight)
{
    // Copies the label's palette and changes only WindowText, so the label's other colours stay as
    // they were.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, MessageColor(onLight));
    label->setPalette(colours);
    label->setText(text);
}

TDialogButtons AddDialogButtons(QBoxLayout *layout, QWidget *parent, const QString &confirmName, int confirmWidth,
                                const QString &backName, const QString &helpKeyword)
{
    TDialogButtons buttons;
    // The confirm button gets the caller's name and width but no caption, so the caller has to set
    // it. The row runs confirm, back, stretch, help, which puts help at the far end.
    buttons.confirm = new TQVColorButton(parent);
    buttons.confirm->setObjectName(confirmName);
    buttons.confirm->setFixedSize(confirmWidth, 32);
    buttons.back = new TQVColorButton(parent);
    buttons.back->setObjectName(backName);
    buttons.back->setCaption(WebServiceTexts::Back);
    buttons.back->setFixedSize(90, 32);
    buttons.back->setBackColor(QColor(0x88, 0x88, 0x88));
    buttons.back->setHoverColor(QColor(0x77, 0x77, 0x77));
    buttons.help = new TQVHelpButton(parent);
    buttons.help->setObjectName(u"btnHelp"_s);
    buttons.help->setProperty("HelpKeyword", helpKeyword);
    auto *row = new QHBoxLayout;
    row->addWidget(buttons.confirm);
    row->addWidget(buttons.back);
    row->addStretch(1);
    row->addWidget(buttons.help);
    layout->addLayout(row);
    return buttons;
}

void MakeRightToLeft(QPlainTextEdit *editor)
{
    // Reads the document's default option and writes it back, so its other settings are kept.
    // AlignAbsolute makes AlignRight mean the right edge whatever the widget's layout direction.
    QTextOption option = editor->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    editor->document()->setDefaultTextOption(option);
}

QLineEdit *SearchBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setPlaceholderText(WebServiceTexts::Search);
    box->setClearButtonEnabled(true);
    return box;
}
} // namespace WebServiceUi

// The label takes all the spare width (stretch 1) and the toggle stays at the top. The panel
// starts expanded, and its first height is measured at whatever width it has now; resizeEvent
// corrects it later.
TSmsNotePanel::TSmsNotePanel(QString windowName, QWidget *parent) : QFrame(parent), m_windowName(std::move(windowName))
{
    setObjectName(u"pnlNote"_s);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    m_text = new QLabel(this);
    m_text->setObjectName(u"lblNote"_s);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(u"btnNoteToggle"_s);
    m_toggle->setAutoRaise(true);
    m_toggle->setFixedSize(24, 24);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_toggle, 0, Qt::AlignTop);
    connect(m_toggle, &QToolButton::clicked, this, &TSmsNotePanel::toggle);
    Expand();
}

void TSmsNotePanel::setNote(const QString &text)
{
    m_text->setText(text);
    // New text only changes the height while the panel is expanded; a collapsed panel keeps
    // CollapsedHeight.
    if (m_expanded)
        Expand();
}

QString TSmsNotePanel::note() const
{
    return m_text->text();
}

void TSmsNotePanel::ShowFor(TSendSMSMode mode)
{
    // The mode is kept so that a later click on the toggle records the collapse under it.
    m_mode = mode;
    if (collapsedNotes().contains(noteKey(m_windowName, mode)))
        Collapse();
    else
        Expand();
}

void TSmsNotePanel::Expand()
{
    m_expanded = true;
    m_toggle->setText(u"▲"_s);
    // 48 pixels are taken off for the margins and the toggle, with a floor of 100. For example, a
    // width of 400 measures the label at 352, and the height becomes that text height plus 30. At
    // a width of 120 the floor gives 100.
    const int textWidth = std::max(100, width() - 48);
    setFixedHeight(m_text->heightForWidth(textWidth) + 30);
}

void TSmsNotePanel::Collapse()
{
    m_expanded = false;
    m_toggle->setText(u"▼"_s);
    // 64 is below the 70 that Expanded() tests, so a collapsed panel reads as not expanded.
    setFixedHeight(CollapsedHeight);
}

void TSmsNotePanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_expanded)
    {
        // Works only while expanded, and compares first so that setFixedHeight is not called again
        // when the height already fits.
        const int wanted = m_text->heightForWidth(std::max(100, width() - 48)) + 30;
        if (wanted != height())
            setFixedHeight(wanted);
    }
}

void TSmsNotePanel::toggle()
{
    // Decides from the current height (over 70) and not from m_expanded.
    if (Expanded())
    {
        Collapse();
        // Only a collapse made with the button is recorded. Collapse() called directly, as ShowFor
        // does, records nothing, and expanding does not remove the key.
        collapsedNotes().insert(noteKey(m_windowName, m_mode));
    }
    else
    {
        Expand();
    }
}
