/*
 * Installs two answerer hooks for the object's lifetime. Each message box is recorded in boxes
 * only if it has a label with the dialog label name. Each card-pay settings dialog bumps
 * settingsDialogs before the given answer handles it.
 */
#include "CardPayTestSupport.h"

#include <QLabel>

#include "foundation/widgets/DurvanDialogs.h"

CardPayDialogAnswers::CardPayDialogAnswers(Durvan::CardPaySettingsAnswerer answer)
{
    Durvan::setDialogAnswerer([this](TQVDForm &box) {
        if (auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName)))
            boxes.append(label->text());
    });
    Durvan::setCardPaySettingsAnswerer([this, answer = std::move(answer)](TfrmCardPaySettings &dialog) {
        ++settingsDialogs;
        answer(dialog);
    });
}

CardPayDialogAnswers::~CardPayDialogAnswers()
{
    // Clears both hooks so neither lambda outlives the captured this.
    Durvan::setDialogAnswerer({});
    Durvan::setCardPaySettingsAnswerer({});
}
