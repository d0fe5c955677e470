#pragma once

#include <QStringList>

#include "cardpay/widgets/UnitfrmCardPaySettings.h"

// While it lives, the program's own message boxes and the card reader's device dialog are
// answered without a click: each box's text is kept in boxes, each device dialog is counted and
// handed to answer, which fills it and presses OK or Cancel.
class CardPayDialogAnswers
{
public:
    explicit CardPayDialogAnswers(Durvan::CardPaySettingsAnswerer answer);
    ~CardPayDialogAnswers();
    CardPayDialogAnswers(const CardPayDialogAnswers &) = delete;
    CardPayDialogAnswers &operator=(const CardPayDialogAnswers &) = delete;

    QStringList boxes;
    int settingsDialogs = 0;
};
