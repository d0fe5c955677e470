/*
 * Builds a row of twelve tool buttons, one per TNavigateBtn value, and turns each click into steps
 * on the QDataWidgetMapper given by setDataSource and on that mapper's model. Buttons are created
 * in enum order and stored by the same index, so GetButtons and BtnClick find a button's kind from
 * its position. Captions and visibility also follow that order. Moving, inserting, deleting,
 * posting, cancelling and refreshing are all done in BtnClick.
 */
#include "foundation/widgets/QVDBCtrls.h"

#include <QAbstractItemModel>
#include <QDataWidgetMapper>
#include <QHBoxLayout>
#include <QMetaEnum>
#include <QToolButton>

#include "foundation/widgets/DurvanDialogs.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Indexed by TNavigateBtn value: the ten entries run from nbFirst to nbRefresh, so the two update
// buttons get no caption.
const QString CAPTIONS[] = {
    u"اولین"_s, u"قبلی"_s,   u"بعدی"_s,  u"آخرین"_s,  u"جدید"_s,
    u"حذف"_s,   u"ویرایش"_s, u"ذخیره"_s, u"انصراف"_s, u"تازه سازی"_s,
};
const QString CONFIRM_DELETE_TEXT = u"آیا از حذف این مورد مطمئنید؟"_s;
// First to cancel show; refresh and the two update buttons stay hidden.
constexpr int VISIBLE_BUTTONS = 9;
} // namespace

TQVDBNavigator::TQVDBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int i = 0; i < ButtonCount; ++i)
    {
        auto *button = new QToolButton(this);
        // The object name is the enum key, for example "nbNext", so a button can be found or
        // styled by name.
        button->setObjectName(QString::fromLatin1(QMetaEnum::fromType<TNavigateBtn>().valueToKey(i)));
        if (i < static_cast<int>(std::size(CAPTIONS)))
            button->setText(CAPTIONS[i]);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // With 9, indices 0 to 8 (nbFirst to nbCancel) show.
        button->setVisible(i < VISIBLE_BUTTONS);
        const auto kind = static_cast<TNavigateBtn>(i);
        // The kind is captured by value, so each button's lambda keeps its own kind.
        connect(button, &QToolButton::clicked, this, [this, kind] { BtnClick(kind); });
        layout->addWidget(button);
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
    // This comes after the loop because setBtnSpace styles every entry of m_buttons, and before
    // the loop those entries are still null.
    setBtnSpace(10);
}

TQVDBNavigator::~TQVDBNavigator() = default;

void TQVDBNavigator::setDataSource(QDataWidgetMapper *mapper)
{
    // Being a QPointer, the mapper reads as null once destroyed, and clicks then do nothing.
    m_mapper = mapper;
}

void TQVDBNavigator::setBtnSpace(int space)
{
    fBtnSpace = space;
    // The gap between a button's picture and its caption.
    for (QToolButton *button : m_buttons)
        button->setStyleSheet(u"QToolButton { padding-left: %1px; padding-right: %1px; }"_s.arg(space / 2));
}

// There is no range check: kind must be one of the twelve enum values.
QToolButton *TQVDBNavigator::GetButtons(TNavigateBtn kind) const
{
    return m_buttons[static_cast<std::size_t>(kind)];
}

void TQVDBNavigator::BtnClick(TNavigateBtn kind)
{
    if (!m_mapper || !m_mapper->model())
        return;
    QAbstractItemModel *model = m_mapper->model();
    // What is typed into the record shown goes with it before the navigator leaves it: the field
    // being edited has not handed its text over yet, and a click here takes no focus from it.
    const bool leaves = kind == TNavigateBtn::nbFirst || kind == TNavigateBtn::nbPrior || kind == TNavigateBtn::nbNext
                        || kind == TNavigateBtn::nbLast || kind == TNavigateBtn::nbInsert;
    // An index of -1 means no record is shown, so there is nothing to submit.
    if (leaves && m_mapper->currentIndex() >= 0)
        m_mapper->submit();
    switch (kind)
    {
    case TNavigateBtn::nbFirst:
        m_mapper->toFirst();
        break;
    case TNavigateBtn::nbPrior:
        m_mapper->toPrevious();
        break;
    case TNavigateBtn::nbNext:
        m_mapper->toNext();
        break;
    case TNavigateBtn::nbLast:
        m_mapper->toLast();
        break;
    case TNavigateBtn::nbInsert:
    {
        // Insert appends: with 5 rows the new row is 5, and the mapper moves to it only if the
        // model accepted the insert.
        const int row = model->rowCount();
        if (model->insertRow(row))
            m_mapper->setCurrentIndex(row);
        break;
    }
    case TNavigateBtn::nbDelete:
    {
        const int row = m_mapper->currentIndex();
        if (row < 0)
            break;
        // Only an mrCancel answer stops the delete; any other answer goes ahead.
        if (m_confirmDelete && Durvan::ShowMessageDialog(CONFIRM_DELETE_TEXT, QString(), 1) == Durvan::mrCancel)
            break;
        model->removeRow(row);
        // The same row is kept, or the new last one: with 5 rows, deleting row 4 leaves 4 rows and
        // shows row 3. Deleting the only row gives -1, so no record is shown.
        m_mapper->setCurrentIndex(std::min(row, model->rowCount() - 1));
        break;
    }
    case TNavigateBtn::nbEdit:
        // The mapped controls are always open for editing.
        break;
    case TNavigateBtn::nbPost:
        // The mapper first pushes the controls' text into the model, then the model commits its
        // own pending changes.
        m_mapper->submit();
        model->submit();
        break;
    case TNavigateBtn::nbCancel:
        // This reloads the controls from the model and drops typing that was not yet submitted.
        m_mapper->revert();
        break;
    case TNavigateBtn::nbRefresh:
        // The model drops its pending changes first, so the controls then reload the restored
        // values.
        model->revert();
        m_mapper->revert();
        break;
    case TNavigateBtn::nbApplyUpdates:
    case TNavigateBtn::nbCancelUpdates:
        break;
    }
}
