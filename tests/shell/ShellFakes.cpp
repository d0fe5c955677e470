#include "ShellFakes.h"

#include <QDir>
#include <QFile>

#include "foundation/QVIniFile.h"
#include "foundation/QVStringTools.h"
#include "foundation/SettingsKeys.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The fake's own key constants; the real client keeps its own.
constexpr quint16 KEY_START = 0x1234;
constexpr quint16 KEY_MULTIPLIER = 0x5678;
constexpr quint16 KEY_ADDEND = 0x9ABC;
} // namespace

FakeDocument::FakeDocument(QStringList *log) : m_log(log)
{
    m_log->append(u"document.create"_s);
}

void FakeDocument::New()
{
    changed = false;
    m_log->append(u"document.new"_s);
}

bool FakeDocument::CloseQuery()
{
    m_log->append(u"document.closeQuery"_s);
    return allowClose;
}

bool FakeTaxColumnMap::ResolveByMap()
{
    resolved = static_cast<int>(sourceCols.size());
    return resolved > 0;
}

FakeTaxServices::FakeTaxServices() : units{u"Unit A"_s, u"Unit B"_s}
{
}

QString FakeTaxServices::EncodePrivateKeyText(const QString &text) const
{
    return Durvan::ScrambleTextHexEx(text.trimmed(), KEY_START, KEY_MULTIPLIER, KEY_ADDEND);
}

QString FakeTaxServices::DecodePrivateKeyText(const QString &hex) const
{
    return Durvan::UnscrambleTextHexEx(hex, KEY_START, KEY_MULTIPLIER, KEY_ADDEND);
}

void FakeTaxServices::GetInvoiceSubjectText(quint8 code, QString &text) const
{
    if (code >= 1 && code <= 4)
        text = u"subject %1"_s.arg(code);
}

FakeCardPayEngine::FakeCardPayEngine(QStringList *log) : m_log(log)
{
    // The real list, drivers and all: only the connection is faked.
    terminals = TQVPCPOS().PCPosTerminals;
    m_log->append(u"cardpay.create"_s);
}

FakeCardPayEngine::~FakeCardPayEngine()
{
    m_log->append(u"cardpay.destroy"_s);
}

Durvan::Result<TQVPCPosTerminalsItem> FakeCardPayEngine::GetTerminal(const QString &key) const
{
    for (const TQVPCPosTerminalsItem &item : terminals)
    {
        if (item.Key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return item;
    }
    return Durvan::makeError(-1, u"no terminal "_s + key);
}

bool FakeCardPayEngine::Pay(const TQVPCPOSPayData &payData)
{
    payments.append(payData);
    m_log->append(u"cardpay.pay %1 %2:%3"_s.arg(payData.Amount).arg(host).arg(port));
    report(TQVPCPOSStatus::pcpConnecting, u"connecting"_s);
    return true;
}

bool FakeCardPayEngine::Disconnect()
{
    m_log->append(u"cardpay.disconnect"_s);
    // As the engine does: a request out and unanswered is reported as not made.
    if (status == TQVPCPOSStatus::pcpConnected || status == TQVPCPOSStatus::pcpPaying)
        answer(false, u"closed before the answer"_s, {});
    if (status != TQVPCPOSStatus::pcpReady && status != TQVPCPOSStatus::pcpError)
        report(TQVPCPOSStatus::pcpReady, u"closed"_s);
    return true;
}

void FakeCardPayEngine::report(TQVPCPOSStatus value, const QString &message)
{
    status = value;
    if (m_onStatus)
        m_onStatus(value, message);
}

void FakeCardPayEngine::answer(bool payed, const QString &message, const TQVPCPOSResponseData &data)
{
    if (m_onResponse)
        m_onResponse(payed, message, data);
}

QString FakeDataMem::GetSetByIndex(int index, bool read, const QString &value)
{
    if (index < 0 || index >= fields.size())
        return {};
    if (!read)
        fields[index] = value;
    return fields.at(index);
}

bool FakeDataMem::Search(const QString &text, bool, double, int, int, bool, int firstField, int lastField) const
{
    if (text.trimmed().isEmpty())
        return true;
    const int from = firstField < 0 ? 0 : firstField;
    const int to = firstField < 0 ? lastField : firstField;
    for (int i = from; i <= to && i < fields.size(); ++i)
    {
        if (fields.at(i).toLower().contains(text.toLower()))
            return true;
    }
    return false;
}

int FakeWarehouse::BankFieldIndex(const QString &name) const
{
    static const QStringList names{u"code"_s,     u"sharh"_s,   u"sharh2"_s,    u"note"_s,    u"image"_s,
                                   u"vahed"_s,    u"price0"_s,  u"price1"_s,    u"price2"_s,  u"fe"_s,
                                   u"countmin"_s, u"countex"_s, u"unlimited"_s, u"taxcode"_s, u"tax"_s,
                                   u"sharh3"_s,   u"sharh4"_s,  u"sharh5"_s,    u"sharh6"_s,  u"sharh7"_s,
                                   u"sharh8"_s,   u"sharh9"_s,  u"sharh10"_s,   u"sharh11"_s, u"count"_s};
    return static_cast<int>(names.indexOf(name.toLower()));
}

void FakeWarehouse::ClearBankOrderCounts()
{
    for (FakeDataMem &item : items)
        item.GetSetByIndex(24, false, u"0"_s);
}

bool FakeWarehouse::ReduceStock(int index, double count)
{
    items[index].fields[11] = QString::number(items.at(index).fields.at(11).toDouble() - count);
    ++saves;
    return true;
}

namespace
{
// A warehouse window that records its set-up and closes with the warehouse's answer.
class FakeBankWindow final : public IBankWindow
{
public:
    explicit FakeBankWindow(FakeWarehouse &warehouse) : m_warehouse(warehouse) {}

    QString GetSetFieldsCaption(const QString &name, bool read, const QString &value) override
    {
        if (!read)
            m_warehouse.windowLog.append(u"caption "_s + name + u'=' + value);
        return QString();
    }
    bool HideField(const QString &name) override
    {
        m_warehouse.windowLog.append(u"hide "_s + name);
        return true;
    }
    void HideAfterField(int index) override { m_warehouse.windowLog.append(u"hideAfter "_s + QString::number(index)); }
    void RefreshFilterSearchMenus() override {}
    void UpdateCaptions() override {}
    QRect Geometry() const override { return QRect(10, 20, 900, 600); }
    void SetGeometry(const QRect &) override { m_warehouse.windowLog.append(u"geometry"_s); }
    int ShowModal() override
    {
        if (m_warehouse.onShow)
            m_warehouse.onShow(m_warehouse);
        return m_warehouse.bankAnswer;
    }
    void DoBuy() override
    {
        m_warehouse.windowLog.append(u"buy"_s);
        for (FakeDataMem &item : m_warehouse.items)
            item.fields[11] = QString::number(item.fields.at(11).toDouble() - item.fields.at(24).toDouble());
    }
    int DefaultPriceField() const override { return 7; }

private:
    FakeWarehouse &m_warehouse;
};
} // namespace

std::unique_ptr<IBankWindow> FakeWarehouse::CreateBankWindow(const BankWindowSetup &setup, QWidget *)
{
    lastSetup = setup;
    return std::make_unique<FakeBankWindow>(*this);
}

FakeCustomerWindow::FakeCustomerWindow(QStringList *log) : m_log(log)
{
}

void FakeCustomerWindow::FormCreate()
{
    m_log->append(u"customers.create"_s);
}

void FakeCustomerWindow::CloseConnection()
{
    m_log->append(u"customers.close"_s);
}

bool FakeCustomerWindow::GetSetCapByName(const QString &name, bool read, QString &value)
{
    if (!captions.contains(name))
        return false;
    if (read)
        value = captions.value(name);
    else
        captions.insert(name, value);
    return true;
}

void FreshSettingsFolder()
{
    QDir(Durvan::SettingsFolder()).removeRecursively();
    QDir().mkpath(Durvan::SettingsFolder());
}

bool WriteMainSetting(const QString &key, const QString &value)
{
    TQVIniFiles ini;
    if (QFile::exists(Durvan::OptionsIniPath()) && !ini.LoadFromFile(Durvan::OptionsIniPath()).ok())
        return false;
    ini.WriteString(Durvan::SettingsSection(), key, value);
    return ini.SaveToFile(Durvan::OptionsIniPath()).ok();
}

std::optional<TSheetPackInfo> TextSheetPackReader::ReadSheetPack(const QString &path)
{
    if (answers.contains(path))
        return answers.value(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(file.readAll()).split(u'|');
    if (parts.size() != 3)
        return std::nullopt;
    TSheetPackInfo info;
    info.GID = parts.at(0);
    info.PageVersion = parts.at(1).toDouble();
    info.Name = parts.at(2);
    info.Aouther = u"کوارولتون"_s;
    info.PageSize = u"A5"_s;
    info.Disc = u"نمونه"_s;
    return info;
}

bool RecordingFileHandlers::InstallSheetFile(const QString &path, bool silent)
{
    calls.append(u"install "_s + path + (silent ? u" silent"_s : QString()));
    return true;
}

void RecordingFileHandlers::OpenBackupForRestore(const QString &path)
{
    calls.append(u"restore "_s + path);
}

void RecordingFileHandlers::ReplaceWarehouseData(const QString &path)
{
    calls.append(u"warehouse "_s + path);
}
