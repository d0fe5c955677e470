/*
 * Lists the installed sheets beside a details panel and a draggable preview, and reports the sheet
 * the user opens through OnSelect, with its path in m_fileName. RefreshList fills m_sheets and the
 * list in one order, so a list position is an index into m_sheets for showDetails and
 * OpenSelected. showDetails rereads the pack to fill the labels, the id field and the preview, and
 * the default and uninstall commands act on that id field. A splitter divides the list from the
 * details by the share kept in pListAcceptRatio, and one event filter sends the wheel by pointer
 * position.
 */
#include "shell/startup/widgets/TfrmOpenDurvanInterface.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVAdvListBox.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "sheet/ShellPrompts.h"
#include "shell/startup/SheetChooserRules.h"
#include "shell/startup/SheetChooserTexts.h"
#include "shell/startup/widgets/SheetPreviewPanel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
namespace Texts = Durvan::SheetChooserTexts;

// The details in the order they are shown, with the object names of their value labels.
enum Detail
{
    // These values index DETAIL_NAMES, m_values and the grid's rows, and both switches below fall
    // to the description by default, so the enum, the names and the switches must keep one order.
    dtName,
    dtVersion,
    dtAouther,
    dtWebsite,
    dtGroups,
    dtPageSize,
    dtEmail,
    dtDisc,
    DetailCount
};

const QString DETAIL_NAMES[DetailCount] = {u"lblName"_s,   u"lblVersion"_s,  u"lblAouther"_s, u"lblWebsite"_s,
                                           u"lblGroups"_s, u"lblPageSize"_s, u"lblEmail"_s,   u"lblDisc"_s};

QString detailCaption(int detail)
{
    switch (detail)
    {
    case dtName:
        return Texts::NameLabel();
    case dtVersion:
        return Texts::VersionLabel();
    case dtAouther:
        return Texts::MakerLabel();
    case dtWebsite:
        return Texts::WebsiteLabel();
    case dtGroups:
        return Texts::GroupLabel();
    case dtPageSize:
        return Texts::PageSizeLabel();
    case dtEmail:
        return Texts::EmailLabel();
    default:
        return Texts::DescriptionLabel();
    }
}

QString detailValue(const TSheetPackInfo &info, int detail)
{
    switch (detail)
    {
    case dtName:
        return info.Name;
    case dtVersion:
        // A pack without a version text shows its PageVersion number instead.
        return info.Version.isEmpty() ? QString::number(info.PageVersion) : info.Version;
    case dtAouther:
        return info.Aouther;
    case dtWebsite:
        return info.Website;
    case dtGroups:
        return Durvan::SheetGroupNames(info.Groups);
    case dtPageSize:
        return info.PageSize;
    case dtEmail:
        return info.Email;
    default:
        return info.Disc;
    }
}

constexpr int INFO_PANEL_HEIGHT = 290;
constexpr int OK_BUTTON_WIDTH = 120;
constexpr int BUTTON_HEIGHT = 32;
// Room under the warehouse-only mode's OK button.
constexpr int PLAIN_OK_BOTTOM = 100;
// One wheel notch as Qt counts it, and the preview's step for it.
constexpr int WHEEL_NOTCH = 120;
constexpr int PREVIEW_WHEEL_STEP = 20;
} // namespace

TfrmOpenDurvanInterface::TfrmOpenDurvanInterface(ISheetPackReader &reader, IShellPrompts &prompts,
                                                 bool warehouseOnlyMode, QWidget *parent)
    : QWidget(parent), m_reader(reader), m_prompts(prompts), m_warehouseOnly(warehouseOnlyMode)
{
    setObjectName(u"frmOpenDurvanInterface"_s);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(u"splList"_s);
    m_splitter->setChildrenCollapsible(false);
    // Stretch 1 gives the splitter all the height left over; in warehouse-only mode the button row
    // below keeps only its own.
    layout->addWidget(m_splitter, 1);
    buildListPanel();

    m_details = new QWidget(m_splitter);
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    buildInfoPanel(m_details);
    details->addWidget(pnlInfo);
    m_preview = new TSheetPreviewPanel(m_details);
    m_preview->setAutoFillBackground(true);
    details->addWidget(m_preview, 1);
    // Added explicitly, so the list is the splitter's first pane and the details its second.
    m_splitter->addWidget(pnlCList);
    m_splitter->addWidget(m_details);
    connect(m_splitter, &QSplitter::splitterMoved, this, &TfrmOpenDurvanInterface::onSplitterMoved);

    if (m_warehouseOnly)
    {
        // Only the list matters here: the details give way to a plain button under it.
        pnlInfo->hide();
        auto *bottom = new QWidget(this);
        auto *row = new QHBoxLayout(bottom);
        // Top margin 8 and bottom 100 - 32 = 68, so the 32-pixel button and the room under it add
        // up to PLAIN_OK_BOTTOM.
        row->setContentsMargins(0, 8, 0, PLAIN_OK_BOTTOM - BUTTON_HEIGHT);
        m_plainOK = new QPushButton(Texts::OpenButton(), bottom);
        m_plainOK->setObjectName(u"btnOK"_s);
        m_plainOK->setFixedSize(OK_BUTTON_WIDTH, BUTTON_HEIGHT);
        row->addStretch();
        row->addWidget(m_plainOK);
        row->addStretch();
        layout->addWidget(bottom);
        connect(m_plainOK, &QPushButton::clicked, this, &TfrmOpenDurvanInterface::OpenSelected);
    }

    // The wheel goes by where the pointer is, not by which part has the focus.
    for (QWidget *target : {lstDurvans->viewport(), static_cast<QWidget *>(m_preview), pnlInfo, pnlCList})
        target->installEventFilter(this);

    // Runs only after buildInfoPanel and the preview exist, because clearDetails touches the value
    // labels, the id field and the preview.
    clearDetails();
    RefreshList();
}

TfrmOpenDurvanInterface::~TfrmOpenDurvanInterface() = default;

void TfrmOpenDurvanInterface::buildListPanel()
{
    pnlCList = new QWidget(m_splitter);
    pnlCList->setObjectName(u"pnlCList"_s);
    auto *column = new QVBoxLayout(pnlCList);
    column->setContentsMargins(6, 6, 6, 6);
    edtFilter = new TQVEdit(pnlCList);
    edtFilter->setObjectName(u"edtFilter"_s);
    edtFilter->setClearButtonEnabled(true);
    column->addWidget(edtFilter);
    lstDurvans = new TQVAdvListBox(pnlCList);
    lstDurvans->setObjectName(u"lstDurvans"_s);
    lstDurvans->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(lstDurvans, 1);

    pmnDurvans = new QMenu(this);
    pmnDurvans->setObjectName(u"pmnDurvans"_s);
    // Each item runs a member of this form; the menu is parented to the form, which deletes it.
    auto addItem = [this](const QString &name, const QString &caption, void (TfrmOpenDurvanInterface::*run)()) {
        QAction *item = pmnDurvans->addAction(caption);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, run);
    };
    addItem(u"mniOpen"_s, Texts::OpenMenuItem(), &TfrmOpenDurvanInterface::OpenSelected);
    addItem(u"mniSetDefault"_s, Texts::SetDefaultMenuItem(), &TfrmOpenDurvanInterface::SetSelectedAsDefault);
    addItem(u"mniUninstall"_s, Texts::UninstallMenuItem(), &TfrmOpenDurvanInterface::UninstallSelected);

    // Filtering is left to the list; the form only forwards the typed text.
    connect(edtFilter, &QLineEdit::textChanged, lstDurvans, &TQVAdvListBox::setFilter);
    connect(lstDurvans, &TQVAdvListBox::OnSelect, this, &TfrmOpenDurvanInterface::showDetails);
    connect(lstDurvans, &TQVAdvListBox::OnDblClickSelect, this, &TfrmOpenDurvanInterface::OpenSelected);
    connect(lstDurvans, &QWidget::customContextMenuRequested, this, &TfrmOpenDurvanInterface::onListMenuRequested);
}

void TfrmOpenDurvanInterface::buildInfoPanel(QWidget *parent)
{
    pnlInfo = new QWidget(parent);
    pnlInfo->setObjectName(u"pnlInfo"_s);
    pnlInfo->setAutoFillBackground(true);
    pnlInfo->setFixedHeight(INFO_PANEL_HEIGHT);
    auto *grid = new QGridLayout(pnlInfo);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    int row = 0;
    // row advances with detail, so detail d sits in grid row d; the id field then takes row
    // DetailCount and the buttons the row after it.
    for (int detail = 0; detail < DetailCount; ++detail, ++row)
    {
        auto *caption = new QLabel(detailCaption(detail), pnlInfo);
        caption->setProperty("Tag", Durvan::SecondaryLabelTag);
        auto *value = new QLabel(pnlInfo);
        value->setObjectName(DETAIL_NAMES[detail]);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Beside its caption also when it reads left to right (a version, an address).
        const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        // AlignAbsolute keeps right as right under the right-to-left layout; the description is
        // top-aligned because it alone wraps over several lines.
        value->setAlignment(Qt::AlignAbsolute | side | (detail == dtDisc ? Qt::AlignTop : Qt::AlignVCenter));
        value->setWordWrap(detail == dtDisc);
        if (detail == dtName)
        {
            QFont bold = value->font();
            bold.setBold(true);
            value->setFont(bold);
        }
        grid->addWidget(caption, row, 0, Qt::AlignTop);
        grid->addWidget(value, row, 1);
        m_values.append(value);
    }
    auto *idCaption = new QLabel(Texts::IdLabel(), pnlInfo);
    idCaption->setProperty("Tag", Durvan::SecondaryLabelTag);
    grid->addWidget(idCaption, row, 0);
    edtFGID = new TQVEdit(pnlInfo);
    edtFGID->setObjectName(u"edtFGID"_s);
    edtFGID->setReadOnly(true);
    edtFGID->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(edtFGID, row++, 1);
    grid->setColumnStretch(1, 1);
    // Row dtDisc holds the description, so spare height in the fixed-height panel goes to it.
    grid->setRowStretch(dtDisc, 1);

    auto *buttons = new QHBoxLayout;
    btnOK = new TQVColorButton(pnlInfo);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setCaption(Texts::OpenButton());
    btnOK->setFixedSize(OK_BUTTON_WIDTH, BUTTON_HEIGHT);
    auto *more = new TQVColorButton(pnlInfo);
    more->setObjectName(u"btnMoreSheets"_s);
    more->setCaption(Texts::MoreSheetsButton());
    more->setFixedSize(OK_BUTTON_WIDTH + 20, BUTTON_HEIGHT);
    auto *help = new TQVHelpButton(pnlInfo);
    help->setObjectName(u"btnHelp"_s);
    help->setProperty("HelpKeyword", u"window-sheets.window-sheets"_s);
    buttons->addWidget(btnOK);
    buttons->addWidget(more);
    buttons->addStretch();
    buttons->addWidget(help);
    grid->addLayout(buttons, row, 0, 1, 2);

    connect(btnOK, &TQVColorButton::OnClick, this, &TfrmOpenDurvanInterface::OpenSelected);
    connect(more, &TQVColorButton::OnClick, this, [] { Durvan::ShowWebPage(QUrl(Durvan::MoreSheetsPageUrl())); });
}

void TfrmOpenDurvanInterface::RefreshList()
{
    lstDurvans->setUpdatesEnabled(false);
    lstDurvans->Clear();
    m_sheets = Durvan::ListInstalledSheets(m_reader);
    for (const TInstalledSheetEntry &sheet : std::as_const(m_sheets))
    {
        const TSheetPackInfo &info = sheet.Info;
        // Items go in m_sheets order; the logo is decoded from the pack's PNG bytes, and bytes
        // that do not decode give a null pixmap.
        lstDurvans->AddItem(info.Name, info.PageSize, info.Disc, sheet.FileName, info.GID,
                            QPixmap::fromImage(QImage::fromData(info.LogoPng, "PNG")));
    }
    lstDurvans->setUpdatesEnabled(true);
}

bool TfrmOpenDurvanInterface::SelectByGID(const QString &gid)
{
    const std::optional<Durvan::TInstalledSheet> found = Durvan::FindInstalledSheet(m_reader, gid);
    if (!found)
        return false;
    // m_fileName takes the found file even when no list entry has it, and every entry with that
    // file is selected.
    m_fileName = found->FileName;
    for (int i = 0; i < m_sheets.size(); ++i)
    {
        if (m_sheets.at(i).FileName == found->FileName)
            lstDurvans->SelectItem(i);
    }
    return true;
}

void TfrmOpenDurvanInterface::setDefaultSheetSetter(std::function<void(const QString &)> setter)
{
    m_setDefault = std::move(setter);
}

void TfrmOpenDurvanInterface::OpenSelected()
{
    const int index = lstDurvans->Selected();
    // Negative means no selection; the upper bound is the same check showDetails makes against
    // m_sheets.
    if (index < 0 || index >= m_sheets.size())
    {
        m_prompts.ShowMessage(Texts::NothingSelected());
        return;
    }
    // The path is stored before OnSelect is emitted, so a slot connected to OnSelect already reads
    // this sheet's file.
    m_fileName = m_sheets.at(index).FileName;
    emit OnSelect();
}

void TfrmOpenDurvanInterface::SetSelectedAsDefault()
{
    // The id comes from the details' id field, which only showDetails fills, so the sheet must
    // have been shown, not merely listed.
    const QString id = edtFGID->text().trimmed();
    if (id.isEmpty())
    {
        m_prompts.ShowMessage(Texts::NothingSelected());
        return;
    }
    if (m_setDefault)
        m_setDefault(id);
    else
        qCWarning(lcShell) << "no place to store the default sheet" << id;
}

void TfrmOpenDurvanInterface::UninstallSelected()
{
    // UninstallSheet receives whatever id the details show, including an empty one.
    Durvan::UninstallSheet(edtFGID->text(), m_reader, m_prompts);
    // The list shows the folder as it is now, whatever the answer; the details of a sheet that
    // may be gone are not kept.
    clearDetails();
    RefreshList();
}

void TfrmOpenDurvanInterface::showDetails(int index)
{
    if (index < 0 || index >= m_sheets.size())
        return;
    // m_fileName follows the selection before the reread, even when the labels below are then left
    // unchanged.
    m_fileName = m_sheets.at(index).FileName;
    // Read again: the file may have changed since the list was filled.
    const std::optional<TSheetPackInfo> info = m_reader.ReadSheetPack(m_fileName);
    if (!info)
        return;
    for (int detail = 0; detail < DetailCount; ++detail)
        m_values.at(detail)->setText(detailValue(*info, detail));
    edtFGID->setText(info->GID);
    // A pack without a readable preview gives a null image, which empties the preview panel.
    m_preview->setPicture(QImage::fromData(info->PreviewPng, "PNG"));
}

void TfrmOpenDurvanInterface::clearDetails()
{
    m_fileName.clear();
    for (QLabel *value : std::as_const(m_values))
        value->clear();
    edtFGID->clear();
    m_preview->setPicture(QImage());
}

bool TfrmOpenDurvanInterface::ApplyTheme(TQVTheme theme)
{
    const QColor panel = Durvan::colorFromTColor(Durvan::ThemeColorOf(Durvan::trPanel, theme));
    const QColor text = Durvan::colorFromTColor(Durvan::ThemeColorOf(Durvan::trText, theme));
    // The preview's page stands out on the panel colour.
    for (QWidget *area : {pnlInfo, static_cast<QWidget *>(m_preview)})
    {
        QPalette palette = area->palette();
        palette.setColor(QPalette::Window, panel);
        palette.setColor(QPalette::WindowText, text);
        area->setPalette(palette);
    }
    for (QLabel *value : std::as_const(m_values))
    {
        QPalette palette = value->palette();
        palette.setColor(QPalette::WindowText, text);
        value->setPalette(palette);
    }
    // Returns true for every theme; both colours come from the theme's panel and text entries.
    return true;
}

void TfrmOpenDurvanInterface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each resize resets the share from the width, so a share the user dragged to lasts only until
    // the next resize.
    pListAcceptRatio = Durvan::ChooserListShare(width());
    placeListPanel();
}

void TfrmOpenDurvanInterface::placeListPanel()
{
    // Raised while the sizes are set here so that onSplitterMoved does not take them as the user's
    // drag.
    InFormResize = true;
    const int list = Durvan::ChooserListWidth(width(), pListAcceptRatio);
    // The details get what is left after the handle, never below 0: with width 1000, a 300-pixel
    // list and a 5-pixel handle they get 695.
    m_splitter->setSizes({list, std::max(0, width() - list - m_splitter->handleWidth())});
    InFormResize = false;
}

void TfrmOpenDurvanInterface::onSplitterMoved()
{
    // The user's drag becomes the new share: a 300-pixel list in a 1000-pixel form gives 0.3; a
    // zero width is skipped so nothing is divided by it.
    if (!InFormResize && width() > 0)
        pListAcceptRatio = static_cast<double>(pnlCList->width()) / width();
}

void TfrmOpenDurvanInterface::onListMenuRequested(const QPoint &position)
{
    // The entry under the pointer is the one the menu acts on.
    const int under = lstDurvans->ItemAt(position);
    // Opened off any entry, the menu acts on the selection already there.
    if (under >= 0)
        lstDurvans->SelectItem(under);
    pmnDurvans->popup(lstDurvans->viewport()->mapToGlobal(position));
}

bool TfrmOpenDurvanInterface::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    // Integer division: a delta of less than one notch gives 0, and the event is swallowed without
    // moving anything.
    const int notches = wheel->angleDelta().y() / WHEEL_NOTCH;
    if (notches == 0)
        return true;
    // The pointer decides the target: it is mapped into the form and tested against the preview's
    // rectangle in the same coordinates.
    const QPoint pointer = mapFromGlobal(wheel->globalPosition().toPoint());
    const QRect preview(m_preview->mapTo(this, QPoint(0, 0)), m_preview->size());
    if (preview.contains(pointer))
    {
        // Wheel up (positive notches) moves the picture down, showing more of its top; one notch
        // asks for CHOOSER_WHEEL_STEPS × 20 pixels before clamping.
        m_preview->panBy(QPoint(0, notches * Durvan::CHOOSER_WHEEL_STEPS * PREVIEW_WHEEL_STEP));
    }
    else
    {
        QScrollBar *bar = lstDurvans->verticalScrollBar();
        // Anywhere else, the info panel included, the wheel scrolls the list: one notch up
        // subtracts CHOOSER_WHEEL_STEPS single steps.
        bar->setValue(bar->value() - notches * Durvan::CHOOSER_WHEEL_STEPS * bar->singleStep());
    }
    // Returning true keeps the watched widget from also scrolling on its own.
    return true;
}
