/*
 * Reads and writes the SMS groups and templates of the ini file, one JSON object per list line.
 * TemplateRecord and GroupRecord fix the keys and their order for AsJson. Each FromJson parses a
 * line with its own type checks and rejects the whole line on any unexpected type. loadList and
 * saveList bind a temporary ListHolder's Items property to a PropertyStore in a section. The
 * SmsStore functions choose that section and component name for the groups and for each mode's
 * templates, with built-in samples as the fallback.
 */
#include "books/SmsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>

#include "books/SmsMessage.h"
#include "books/WebServiceTexts.h"
#include "foundation/PropertyStore.h"
#include "foundation/QVBaseDto.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The record as it is written, in this member order.
struct TemplateRecord : TQVBaseDto
{
    qint64 id = 0;
    QString name;
    QString data;

    void DeclareFields(TQVDtoFields &fields) override
    {
        fields.field(u"id", id);
        fields.field(u"name", name);
        fields.field(u"data", data);
    }
};

struct GroupRecord : TQVBaseDto
{
    QString name;
    QList<QString> datas;

    void DeclareFields(TQVDtoFields &fields) override
    {
        fields.field(u"name", name);
        fields.field(u"datas", datas);
    }
};

// A list of lines under "<component>.Items", in the property store's own format.
class ListHolder final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items MEMBER Items)
public:
    // The object name is set to the component name, under which the list is kept.
    ListHolder(const QString &name, const QStringList &defaults) : Items(defaults) { setObjectName(name); }
    QStringList Items;
};

QStringList loadList(const QString &iniPath, const QString &section, const QString &component,
                     const QStringList &samples)
{
    ListHolder holder(component, samples);
    PropertyStore store(iniPath, section);
    store.addItem(&holder, "Items");
    // The samples are set again after the property is registered, so they are the value Load
    // starts from.
    holder.Items = samples;
    // A failed load returns the samples, not whatever Items held.
    if (!store.Load())
        return samples;
    return holder.Items;
}

Durvan::Result<void> saveList(const QString &iniPath, const QString &section, const QString &component,
                              const QStringList &lines)
{
    // The lines are the holder's initial value, so Save writes exactly them.
    ListHolder holder(component, lines);
    PropertyStore store(iniPath, section);
    store.addItem(&holder, "Items");
    return store.Save();
}

std::optional<QJsonObject> objectOf(const QString &line)
{
    // Invalid JSON and documents that are not an object both give nothing.
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

QString sampleTemplate(int id, const QString &name, const QString &offer)
{
    TSMSTemplate sample;
    sample.setId(static_cast<quint32>(id));
    sample.setName(name);
    sample.setData(u"با سلام از طرف "_s
                   + SmsMessage::Placeholder(WebServiceTexts::GroupSeller, WebServiceTexts::SellerFields.first())
                   + u'\n' + offer);
    return sample.AsJson();
}

QString sampleGroup(const QString &name, const QStringList &lines)
{
    TPairedNameDatas group;
    group.setName(name);
    group.setDatas(lines);
    return group.AsJson();
}
} // namespace

QString TSMSTemplate::AsJson() const
{
    TemplateRecord record;
    record.id = FId;
    record.name = FName;
    record.data = FData;
    return record.AsJson();
}

std::optional<TSMSTemplate> TSMSTemplate::FromJson(const QString &line)
{
    const std::optional<QJsonObject> object = objectOf(line);
    if (!object)
        return std::nullopt;
    const QJsonValue id = object->value(u"id");
    TSMSTemplate result;
    // A non-negative number is accepted and truncated by the cast, so 12.7 reads as 12.
    if (id.isDouble() && id.toDouble() >= 0)
        result.FId = static_cast<quint32>(id.toDouble());
    else if (id.isString())
    {
        bool ok = false;
        // A string id is trimmed, so " 12 " reads as 12; a string that is not a number rejects the
        // whole line.
        result.FId = id.toString().trimmed().toUInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    else if (!id.isUndefined() && !id.isNull())
        return std::nullopt;
    const QJsonValue name = object->value(u"name");
    const QJsonValue data = object->value(u"data");
    // Name and data may be missing and then read as empty, but null or any non-string rejects the
    // line.
    if (!name.isString() && !name.isUndefined())
        return std::nullopt;
    if (!data.isString() && !data.isUndefined())
        return std::nullopt;
    result.FName = name.toString();
    result.FData = data.toString();
    return result;
}

void TPairedNameDatas::SetLen(int n)
{
    // A negative length clamps to 0; growing pads with empty lines, shrinking drops the last ones.
    FDatas.resize(std::max(0, n));
}

QString TPairedNameDatas::AsJson() const
{
    GroupRecord record;
    record.name = FName;
    record.datas = FDatas;
    return record.AsJson();
}

std::optional<TPairedNameDatas> TPairedNameDatas::FromJson(const QString &line)
{
    const std::optional<QJsonObject> object = objectOf(line);
    if (!object)
        return std::nullopt;
    const QJsonValue name = object->value(u"name");
    const QJsonValue datas = object->value(u"datas");
    // datas may be missing or null, giving a group with no lines; toArray then yields an empty
    // array.
    if ((!name.isString() && !name.isUndefined()) || (!datas.isArray() && !datas.isUndefined() && !datas.isNull()))
        return std::nullopt;
    TPairedNameDatas result;
    result.FName = name.toString();
    for (const QJsonValue &item : datas.toArray())
    {
        // A single non-string entry rejects the whole group rather than being skipped.
        if (!item.isString())
            return std::nullopt;
        result.FDatas << item.toString();
    }
    return result;
}

namespace SmsStore
{
QString GroupSection()
{
    return u"ServiceSendSMS"_s;
}

QString TemplateSection(TSendSMSMode mode)
{
    switch (mode)
    {
    case TSendSMSMode::ssmSMS:
        return u"SMSTemplates"_s;
    case TSendSMSMode::ssmSMSAd:
        return u"SMSAdTemplates"_s;
    case TSendSMSMode::ssmRemoteSMS:
        return u"RemoteSMSTemplates"_s;
    case TSendSMSMode::ssmRemoteSMSAd:
        return u"RemoteSMSAdTemplates"_s;
    }
    // A mode outside the four cases gives an empty section name.
    return QString();
}

QString GroupListName()
{
    return u"lstGroups"_s;
}

QString TemplateListName()
{
    return u"lstTemplates"_s;
}

bool IsListLine(const QString &line)
{
    return line.trimmed().size() >= 10;
}

QStringList LoadGroups(const QString &iniPath)
{
    return loadList(iniPath, GroupSection(), GroupListName(), SampleGroups());
}

Durvan::Result<void> SaveGroups(const QString &iniPath, const QStringList &lines)
{
    return saveList(iniPath, GroupSection(), GroupListName(), lines);
}

QStringList LoadTemplates(const QString &iniPath, TSendSMSMode mode)
{
    // Every mode falls back to the same samples, though each mode reads its own section.
    return loadList(iniPath, TemplateSection(mode), TemplateListName(), SampleTemplates());
}

Durvan::Result<void> SaveTemplates(const QString &iniPath, TSendSMSMode mode, const QStringList &lines)
{
    return saveList(iniPath, TemplateSection(mode), TemplateListName(), lines);
}

QStringList SampleGroups()
{
    return {
        sampleGroup(u"مشتریان ویژه"_s,
                    {u"09120000001|مشتری نمونه یک"_s, u"09120000002|مشتری نمونه دو"_s, u"09120000003"_s}),
        sampleGroup(u"همکاران"_s, {u"09350000001|همکار نمونه"_s, u"09350000002"_s}),
        sampleGroup(u"مشتریان جدید"_s, {}),
        sampleGroup(u"مشتریان عمده"_s, {}),
        sampleGroup(u"گروه نمونه"_s, {}),
    };
}

QStringList SampleTemplates()
{
    return {
        sampleTemplate(10, u"تخفیف ویژه"_s, u"تا پایان هفته همه کالاها با تخفیف ویژه عرضه میشوند."_s),
        sampleTemplate(11, u"کالای جدید"_s, u"کالاهای جدید رسید؛ منتظر دیدار شما هستیم."_s),
        sampleTemplate(12, u"تبریک عید"_s, u"نوروز را به شما و خانواده گرامیتان تبریک میگوییم."_s),
        sampleTemplate(13, u"ساعت کاری"_s, u"فروشگاه از این هفته تا ساعت ۲۲ باز است."_s),
        sampleTemplate(14, u"جشنواره فروش"_s, u"جشنواره فروش پاییزه آغاز شد؛ از دست ندهید."_s),
    };
}

Durvan::Result<QStringList> TemplateLinesFromAnswer(const QString &msg)
{
    const QJsonDocument document = QJsonDocument::fromJson(msg.toUtf8());
    // An unparsable answer, or any JSON that is not an array, is refused with error code 1.
    if (!document.isArray())
        return Durvan::makeError(1, WebServiceTexts::NothingFound);
    QStringList lines;
    for (const QJsonValue &item : document.array())
        lines << TQVBaseDto::JsonValueToText(item);
    return lines;
}
} // namespace SmsStore

#include "SmsStore.moc"
