#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTime>

#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "foundation/SolarCalendarPackage.h"
#include "sheet/ECAmount.h"
#include "sheet/MoneyFormat.h"
#include "sheet/QVECTypes.h"
#include "sheet/UnitCalculations.h"

// The content and the arithmetic of one end-calculation field, without a window: what its
// editor holds for its kind, its operator and percent switch, how its text is read and written,
// and how it folds into the running total. The field widget shows one and forwards the user's
// edits to it; formulas, documents and the field list work on it directly.
class ValueResolver;

class EndCalcField final : public QObject
{
    Q_OBJECT
public:
    explicit EndCalcField(QObject *parent = nullptr);
    ~EndCalcField() override;
    Q_DISABLE_COPY_MOVE(EndCalcField)

    // --- set-up from the sheet
    QString FieldName;
    QString DefCaption;
    QString DefText;
    int CapWidth = 130;
    int MaxWidth = 0;

    QString Attrib() const { return m_attrib; }
    // Stores the text trimmed and applies it.
    void setAttrib(const QString &attrib);
    // Applies a text as it comes (the field list does not trim): rebuilds the content for the
    // kind it names, so the previous content is lost.
    void ApplyAttrib(const QString &attrib);

    TECType ECType() const { return m_info.type; }
    TECATTRIB ECAttrib() const { return m_info.attribs; }
    bool HaveCustomColor() const { return m_info.haveCustomColor; }
    TColor CustomColor() const { return m_info.customColor; }
    QChar DefOpr() const { return m_defOpr; }
    bool DefPercent() const { return m_defPercent; }
    // MaxWidth with the default of the kind when the sheet gave none.
    int EffectiveMaxWidth() const;

    TLogicExps &VisibleExp() { return *m_visibleExp; }
    const TLogicExps &VisibleExp() const { return *m_visibleExp; }
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);

    // --- what exists and what may be changed
    bool HasSelector() const { return m_info.type == TECType::etOpr; }
    bool HasCheckBox() const { return m_info.type == TECType::etCheckBox; }
    bool HasEditor() const { return m_info.type != TECType::etCheckBox; }
    bool IsComboKind() const;
    bool IsNumberKind() const;
    bool HasItemIndex() const;
    bool Enabled() const { return !m_info.attribs.has(TECATTRIBS::eaDisible); }
    bool EditorEnabled() const;
    bool OprChoiceEnabled() const { return Enabled() && !m_info.disableOprChoice; }
    bool PercentToggleEnabled() const;
    bool CaptionEditable() const;
    bool HasBrowseButton() const;
    bool HasClearButton() const;

    // --- content
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString Text() const;
    void setText(const QString &text);
    QString ListItems() const { return m_listItems; }
    void setListItems(const QString &value);
    bool ConstList() const { return m_constList; }
    void setConstList(bool value);

    QString EditText() const { return m_editText; }
    QStringList Entries() const { return m_entries; }
    int ItemIndex() const;
    bool setItemIndex(int index);
    bool Checked() const { return m_checked; }
    TColor ColorValue() const { return m_color; }
    QTime TimeValue() const { return m_time; }
    QStringList GroupItems() const { return m_groupItems; }
    bool GroupMultiSelect() const { return !m_constList; }
    quint16 GroupMask() const;
    bool GroupItemChecked(int index) const;
    void setGroupItemChecked(int index, bool checked);
    QString GroupItemCaption(int index) const;
    void setGroupItemCaption(int index, const QString &caption);

    TOpratorType SelectedOpr() const { return HasSelector() ? m_opr : TOpratorType::otNone; }
    int SelectedOprInt() const { return static_cast<int>(SelectedOpr()); }
    bool SelectOpr(TOpratorType opr);
    bool SelectOpr(int opr);
    bool SelectOprBySymbol(QChar symbol);
    // The symbol of the selected operator, a blank without a selector.
    QChar CurOpr() const;
    bool Percent() const;
    void setPercent(bool on);

    // --- the user's edits, forwarded by the widget; each runs the change handler
    void userEditText(const QString &text, int caret, int *newCaret);
    void userSelectEntry(int index);
    void userSetChecked(bool checked);
    void userSetColor(TColor color);
    void userSetTime(const QTime &time);
    void userSetDateText(const QString &text);
    void userToggleGroupItem(int index, bool checked);
    void userSetGroupStates(const QList<bool> &checked);
    // A path chosen with the browse button.
    void userSetText(const QString &text);
    void userEditCaption(const QString &caption);
    void userSelectOpr(TOpratorType opr);
    void userTogglePercent();
    // The clear button's work once the user confirmed it.
    void userClear();
    // The invoice's calendar changed: a date field's text, written in `from` when given, is
    // written anew in the other calendar, and its editor shows the calendar it is in now.
    void CalendarChanged(std::optional<TDateKind> from);
    // Whether the field's date is written in Gregorian dates, as the invoice's is.
    bool GregorianDates() const;
    // Where the field reads the invoice's calendar ("@MiladiDate"); not owned.
    void setNameResolver(ValueResolver *resolver) { m_resolver = resolver; }
    // The number format of the invoice the field belongs to; not owned, none: the default.
    void setMoneyFormat(const MoneyFormat *format) { m_money = format; }

    // --- calculation
    ECAmount Calculate(ECAmount iNum, ECAmount iBaseNum);
    double Value() const { return m_value; }
    double ValuePercent() const { return m_valuePercent; }
    QString ValuePercentStr() const { return m_valuePercentStr; }

    // --- colours
    // The colour the theme routine gives the field, and the colours that follow from it.
    void setColor(TColor color, TQVTheme theme);
    TColor Color() const { return m_appliedColor; }
    TColor EditorColorNormal() const { return m_editorColorNormal; }
    TColor EditorColorInEdit() const { return m_editorColorInEdit; }
    TColor MakeFontColor(TQVTheme theme) const;

signals:
    // Content changed by any path; the widget shows it again.
    void contentChanged();
    // The user changed the field (the change handler's event).
    void OnChange();
    // The user picked an operator or toggled percent.
    void OnSelectOpr();
    void visibleChanged(bool visible);

private:
    void runChangeHandler();
    void resetContent();
    void setComboText(const QString &text);

    QString m_attrib;
    Durvan::ECAttribInfo m_info;
    QChar m_defOpr = u'+';
    bool m_defPercent = false;
    std::unique_ptr<TLogicExps> m_visibleExp;
    bool m_visible = true;

    QString m_caption = QStringLiteral("Caption");
    QString m_listItems;
    bool m_constList = false;
    QString m_editText;
    QStringList m_entries;
    int m_itemIndex = -1;
    bool m_checked = false;
    TColor m_color = 0;
    QTime m_time;
    QStringList m_groupItems;
    QList<bool> m_groupChecked;
    TOpratorType m_opr = TOpratorType::otPlus;
    bool m_percent = false;

    double m_value = 0;
    double m_valuePercent = 0;
    QString m_valuePercentStr;

    TColor m_rememberedColor = 0;
    TColor m_appliedColor = 0;
    TColor m_editorColorNormal = 0;
    TColor m_editorColorInEdit = 0;
    bool m_inOnEdit = false;
    ValueResolver *m_resolver = nullptr;
    const MoneyFormat *m_money = nullptr;
};

namespace Durvan
{
// Each of red, green and blue raised by n (at most 255); a colour so near white that the three
// rose by less than 2n is darkened by n instead.
TColor ShiftECColor(TColor color, int n);
// A grey custom colour in the dark theme; no value for a colour that is not grey.
bool DarkGreyOf(TColor color, TColor &out);
// A time field keeps hours and minutes only.
QTime WholeMinute(const QTime &time);
// Reformats a typed number with thousands separators and keeps the caret beside the same digit.
QString ReformatTypedNumber(const QString &text, int caret, int &newCaret, int decimals);
} // namespace Durvan
