#pragma once

#include <QComboBox>

// The font box: "Default" and then every font of the system, each entry shown in its own face
// with a sample, so the user sees what the printout will look like.
class TFontNameBox final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFontNameBox)

public:
    explicit TFontNameBox(QWidget *parent = nullptr);

    // Fills the list; done when the window is first shown, since reading every font takes time.
    void fillFonts();
    static QString defaultEntry();

protected:
    // The closed box names the default entry as the list does, never by its stored key.
    void paintEvent(QPaintEvent *event) override;
};
