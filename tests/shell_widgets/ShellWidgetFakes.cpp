#include "ShellWidgetFakes.h"

#include <QApplication>
#include <QFontDatabase>

using namespace Qt::Literals::StringLiterals;

FakeFolderView::FakeFolderView(QStringList *log, QWidget *parent) : QFrame(parent), m_log(log)
{
    setObjectName(u"FFolderView"_s);
    m_log->append(u"explorer.create"_s);
}

void FakeFolderView::setFolder(const QString &folder)
{
    m_folder = folder;
    ++loads;
    // A callback runs only when the window has registered one; otherwise the change is recorded
    // silently.
    if (m_onDirectoryChanged)
        m_onDirectoryChanged();
}

// Returns false with the tile untouched until a test has called select.
bool FakeFolderView::Selected(TQVXSelectedTile &tile) const
{
    if (!selected)
        return false;
    tile = *selected;
    return true;
}

// Only records the request; a test calls previewHandler itself to answer it.
void FakeFolderView::LoadPreview(const QString &filePath, QSize box, ThumbnailHandler onReady)
{
    previewPath = filePath;
    previewBox = box;
    previewHandler = std::move(onReady);
}

void FakeFolderView::select(const TQVXSelectedTile &tile)
{
    selected = tile;
    if (m_onSelectChanged)
        m_onSelectChanged();
}

FakeWebServicePanel::FakeWebServicePanel(QStringList *log, QWidget *parent) : QFrame(parent), m_log(log)
{
    m_log->append(u"services.create"_s);
}

void FakeWebServicePanel::SelectDomain()
{
    m_log->append(u"services.selectDomain"_s);
}

bool FakeWebServicePanel::SendPatternSMS(const QString &phone, quint32, const QStringList &)
{
    sent.append(phone);
    return true;
}

bool FakeWebServicePanel::SendSMSAd(const QString &phones, const QString &, TSendSMSMode)
{
    sent.append(phones);
    return true;
}

void FakeWebServicePanel::changeToken(const QString &token)
{
    settings.SToken = token;
    if (m_onTokenChanged)
        m_onTokenChanged();
}

void FakeWebServicePanel::reportState(TQVApiStackItemStatus state)
{
    if (m_onStateChanged)
        m_onStateChanged(state);
}

FakeQuickGoods::FakeQuickGoods(QStringList *log, QWidget *parent) : QFrame(parent), m_log(log)
{
    m_log->append(u"quickGoods.create"_s);
}

bool FakeQuickGoods::QSBankHasCode(const QString &code) const
{
    for (const QString &line : m_lines)
    {
        // The closing quote is part of the match, so code "A1" matches "Code":"A1" but not
        // "Code":"A10".
        if (line.contains(u"\"Code\":\""_s + code + u'"'))
            return true;
    }
    return false;
}

ProgramLook::ProgramLook() : m_previous(QApplication::font())
{
    // The static initializer runs once per process, so the fonts are registered a single time
    // however many looks are made.
    static const bool registered = [] {
        QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
        QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);
        return true;
    }();
    Q_UNUSED(registered);
    QApplication::setFont(QFont(u"Vazir"_s, 10));
    QApplication::setLayoutDirection(Qt::RightToLeft);
}

ProgramLook::~ProgramLook()
{
    // Only the font saved at construction is put back.
    QApplication::setFont(m_previous);
}
