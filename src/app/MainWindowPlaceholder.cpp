/*
 * Shows a titled main window, 1024 by 700 at the start, whose centre is one centred welcome label.
 */
#include "app/MainWindowPlaceholder.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

MainWindowPlaceholder::MainWindowPlaceholder(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(u"Durvan"_s);
    auto *label = new QLabel(u"به دوروان خوش آمدید"_s, this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(1024, 700);
}
