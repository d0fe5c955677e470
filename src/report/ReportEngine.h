#pragma once

#include <functional>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include "foundation/CurrencyFunctions.h"
#include "foundation/Result.h"
#include "report/PreparedReport.h"
#include "report/ReportExpression.h"
#include "report/ReportLayout.h"

namespace Durvan::Report
{
// The band engine. The program loads a layout (fresh for every run), adjusts it by object name,
// supplies the record counts of the data sets, its get-value hook and its functions, and gets
// the laid-out pages back; output goes through ReportExport.
class ReportEngine
{
public:
    using GetValueHook = std::function<QString(const QString &name)>;
    // The value of a name a memo shows whole; html tells whether the memo renders HTML.
    using ShownValueHook = std::function<QString(const QString &name, bool html)>;
    using BeginDocumentHook = std::function<void()>;

    Result<void> loadLayout(const QByteArray &xml);
    ReportLayout &layout() { return m_layout; }
    const ReportLayout &layout() const { return m_layout; }

    // Record counts by data-set name ("UserDataSet1", "Table1", "dsBank", ...); a master data
    // band whose data set was never given has no records.
    void setRecordCount(const QString &dataSet, int count);
    int recordCount(const QString &dataSet) const;

    void setGetValue(GetValueHook hook) { m_getValue = std::move(hook); }
    // Answers the names memos show whole, in place of the get-value hook.
    void setShownValue(ShownValueHook hook) { m_shownValue = std::move(hook); }
    void setBeginDocument(BeginDocumentHook hook) { m_beginDocument = std::move(hook); }
    FunctionRegistry &functions() { return m_functions; }
    // The moment [Date] and [Time] show; the clock unless set.
    void setNow(const QDateTime &now) { m_now = now; }
    // The decimals numeric memos without their own show with: the invoice's. The begin-document
    // hook may set them, so a run shows those of the invoice as it is then.
    void setMoneyDecimals(int decimals) { m_moneyDecimals = decimals; }

    // Object changes the program makes before a run; false when no object has the name.
    // Visibility also reaches a band of that name.
    bool setMemoText(const QString &name, const QString &text);
    bool setObjectVisible(const QString &name, bool visible);
    bool setPictureLink(const QString &name, const QString &path);
    bool setHighlightActive(const QString &name, bool active);

    // Lays the report out once. The begin-document hook fires first; each memo is evaluated
    // once per band instance, in object order; page totals are filled in afterwards.
    Result<PreparedReport> prepare();

private:
    ReportLayout m_layout;
    QHash<QString, int> m_recordCounts;
    GetValueHook m_getValue;
    ShownValueHook m_shownValue;
    BeginDocumentHook m_beginDocument;
    FunctionRegistry m_functions;
    QDateTime m_now;
    int m_moneyDecimals = DEFAULT_MONEY_DECIMALS;
};
} // namespace Durvan::Report
