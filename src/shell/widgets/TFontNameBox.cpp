/*
 * Fills a combo box with a "Default" key entry followed by the system's font families. A delegate
 * draws each family's row in that family's face with a sample suffix, and shows the default row
 * under its display text. paintEvent gives the closed box the same display text. fillFonts
 * rebuilds the list and keeps the current choice where it still exists.
 */
#include "shell/widgets/TFontNameBox.h"

#include <QFontDatabase>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "shell/ShellTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
class FontEntryDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool isDefault = index.data().toString() == TFontNameBox::defaultEntry();
        // The width comes from the base delegate; the height is fixed at 18 px for the default row
        // and 20 px for each font row.
        return {QStyledItemDelegate::sizeHint(option, index).width(), isDefault ? 18 : 20};
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString family = index.data().toString();
        // The default key is no family name, so its row keeps the view's own font and shows only
        // the display text.
        if (family == TFontNameBox::defaultEntry())
        {
            option->text = Durvan::ShellTexts::FontDefaultEntry();
            return;
        }
        option->font.setFamily(family);
        option->text = family + Durvan::ShellTexts::FontSampleSuffix();
    }
};
} // namespace

TFontNameBox::TFontNameBox(QWidget *parent) : QComboBox(parent)
{
    setObjectName(u"cmbFontName"_s);
    setItemDelegate(new FontEntryDelegate(this));
    setMinimumWidth(180);
    addItem(defaultEntry());
}

void TFontNameBox::fillFonts()
{
    // Read before clear(), which empties the box and loses the selection.
    const QString current = currentText();
    clear();
    addItem(defaultEntry());
    addItems(QFontDatabase::families());
    const int at = findText(current);
    // A previous choice missing from the new list, such as a removed font, falls back to index 0,
    // the default entry.
    setCurrentIndex(at < 0 ? 0 : at);
}

QString TFontNameBox::defaultEntry()
{
    return u"Default"_s;
}

void TFontNameBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and arrow are drawn first; the label is drawn separately so its text can be
    // swapped.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentText() == defaultEntry())
        option.currentText = Durvan::ShellTexts::FontDefaultEntry();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
