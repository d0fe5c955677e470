#pragma once

#include <array>

#include <QObject>
#include <QPointer>
#include <QWidget>

class QDataWidgetMapper;
class QToolButton;

class QVDBTypes
{
    Q_GADGET
public:
    enum class TNavigateBtn
    {
        nbFirst,
        nbPrior,
        nbNext,
        nbLast,
        nbInsert,
        nbDelete,
        nbEdit,
        nbPost,
        nbCancel,
        nbRefresh,
        nbApplyUpdates,
        nbCancelUpdates
    };
    Q_ENUM(TNavigateBtn)
};
using TNavigateBtn = QVDBTypes::TNavigateBtn;

// A record navigator with Persian captions over a mapper's model: it moves, adds, deletes,
// saves and drops the record the mapper's controls show.
class TQVDBNavigator final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int BtnSpace READ BtnSpace WRITE setBtnSpace)
    Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE setConfirmDelete)
public:
    static constexpr int ButtonCount = 12;

    explicit TQVDBNavigator(QWidget *parent = nullptr);
    ~TQVDBNavigator() override;

    void setDataSource(QDataWidgetMapper *mapper);
    int BtnSpace() const { return fBtnSpace; }
    void setBtnSpace(int space);
    bool ConfirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }
    QToolButton *GetButtons(TNavigateBtn kind) const;
    // What a click on the button does.
    void BtnClick(TNavigateBtn kind);

private:
    std::array<QToolButton *, ButtonCount> m_buttons{};
    QPointer<QDataWidgetMapper> m_mapper;
    int fBtnSpace = 10;
    bool m_confirmDelete = true;
};
