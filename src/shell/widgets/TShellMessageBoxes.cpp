#include "shell/widgets/TShellMessageBoxes.h"

#include <QMessageBox>

TShellMessageBoxes::TShellMessageBoxes(QWidget *parent)
    : m_parent(parent)
{
}

void TShellMessageBoxes::ShowMessage(const QString &text)
{
    QMessageBox::information(m_parent, QString(), text);
}

bool TShellMessageBoxes::AskYesNo(const QString &text)
{
    return QMessageBox::question(m_parent, QString(), text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
