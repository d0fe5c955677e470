#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QAction;

// The window's copy, paste, select-all and delete commands: they act on the focused edit field
// or folder view, and are switched off over anything else, so that a key like Delete still
// reaches the invoice grid. Each binds one of the window's actions.
class TEditAction : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEditAction)

public:
    explicit TEditAction(QAction *action, QObject *parent = nullptr);

    virtual bool HandlesTarget(QObject *target) const;
    virtual void UpdateTarget(QObject *target) = 0;
    virtual void ExecuteTarget(QObject *target) = 0;
    // Follows what now has the focus.
    void Update();
    QAction *action() const { return m_action; }

protected:
    QAction *m_action;

private:
    void retarget(QObject *target);

    QPointer<QObject> m_target;
    QList<QMetaObject::Connection> m_targetConnections;
};

class TEditCopy final : public TEditAction
{
    Q_OBJECT

public:
    using TEditAction::TEditAction;
    void UpdateTarget(QObject *target) override;
    void ExecuteTarget(QObject *target) override;
};

class TEditPaste final : public TEditAction
{
    Q_OBJECT

public:
    using TEditAction::TEditAction;
    void UpdateTarget(QObject *target) override;
    void ExecuteTarget(QObject *target) override;
};

class TEditSelectAll final : public TEditAction
{
    Q_OBJECT

public:
    using TEditAction::TEditAction;
    void UpdateTarget(QObject *target) override;
    void ExecuteTarget(QObject *target) override;
};

class TEditDelete final : public TEditAction
{
    Q_OBJECT

public:
    using TEditAction::TEditAction;
    void UpdateTarget(QObject *target) override;
    void ExecuteTarget(QObject *target) override;
};
