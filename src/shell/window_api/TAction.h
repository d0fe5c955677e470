#pragma once

#include <QAction>
#include <QString>

// An action of the main window with the properties its settings, sheets and documents address
// by name: several settings live in an action's caption, checked state or tag.
class TAction final : public QAction
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAction)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
    Q_PROPERTY(QString Category READ Category WRITE setCategory)

public:
    explicit TAction(const QString &name, const QString &caption, QObject *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    bool Enabled() const { return isEnabled(); }
    bool Visible() const { return isVisible(); }
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const QString &Category() const { return m_category; }
    void setCategory(const QString &category) { m_category = category; }

private:
    int m_tag = 0;
    QString m_category;
};
