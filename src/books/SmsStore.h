#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "books/IBooksServices.h"
#include "foundation/Result.h"

// One SMS template: the maker's pattern id (0 for a template of our own), its name and its
// text (line breaks as LF). One ASCII JSON object per list line.
class TSMSTemplate
{
public:
    quint32 Id() const { return FId; }
    void setId(quint32 id) { FId = id; }
    QString Name() const { return FName; }
    void setName(const QString &name) { FName = name; }
    QString Data() const { return FData; }
    void setData(const QString &data) { FData = data; }

    QString AsJson() const;
    // Nothing when the line is no readable template; an "id" may also be a numeric string.
    static std::optional<TSMSTemplate> FromJson(const QString &line);

private:
    quint32 FId = 0;
    QString FName;
    QString FData;
};

using TDatas = QStringList;

// One SMS group: its name and its number lines.
class TPairedNameDatas
{
public:
    QString Name() const { return FName; }
    void setName(const QString &name) { FName = name; }
    TDatas Datas() const { return FDatas; }
    void setDatas(const TDatas &datas) { FDatas = datas; }
    void Add(const QString &item) { FDatas.append(item); }
    void SetLen(int n);

    QString AsJson() const;
    static std::optional<TPairedNameDatas> FromJson(const QString &line);

private:
    QString FName;
    TDatas FDatas;
};

// "Service.SMS.ini": the groups in section "ServiceSendSMS", the templates of each mode in its
// own section, each list under its component's "Items" key. A list whose count is missing or 0
// reads as the built-in samples.
namespace SmsStore
{
QString GroupSection();
QString TemplateSection(TSendSMSMode mode);
QString GroupListName();
QString TemplateListName();

// A line shorter than 10 characters (trimmed) stands for no group or template.
bool IsListLine(const QString &line);

QStringList LoadGroups(const QString &iniPath);
Durvan::Result<void> SaveGroups(const QString &iniPath, const QStringList &lines);
QStringList LoadTemplates(const QString &iniPath, TSendSMSMode mode);
Durvan::Result<void> SaveTemplates(const QString &iniPath, TSendSMSMode mode, const QStringList &lines);

QStringList SampleGroups();
QStringList SampleTemplates();

// The lines of the maker's template list, from the msg of its answer; refused with the message
// to show when the msg is no JSON array.
Durvan::Result<QStringList> TemplateLinesFromAnswer(const QString &msg);
} // namespace SmsStore
