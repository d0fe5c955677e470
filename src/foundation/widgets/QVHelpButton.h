#pragma once

#include <QObject>
#include <QToolButton>

class QVHelpTypes
{
    Q_GADGET
public:
    enum class TQVHelpLayout
    {
        hlSmall,
        hlNormal
    };
    Q_ENUM(TQVHelpLayout)
};
using TQVHelpLayout = QVHelpTypes::TQVHelpLayout;

// A small flat button with a question-mark glyph that opens the help page named by its
// "HelpKeyword" property.
class TQVHelpButton final : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QVHelpTypes::TQVHelpLayout Layout READ Layout WRITE setLayout)
public:
    explicit TQVHelpButton(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    TQVHelpLayout Layout() const { return m_layout; }
    void setLayout(TQVHelpLayout layout);
    // Draws the glyph again for the current theme.
    void UpdateImage();

private:
    void OnSelfClick();

    QString m_caption;
    TQVHelpLayout m_layout = TQVHelpLayout::hlNormal;
};
