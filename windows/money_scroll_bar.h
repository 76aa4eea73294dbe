#pragma once

// A horizontal scroll bar that behaves as desktop scroll bars do from the keyboard: it takes
// focus by Tab, Right and Page Down raise the value, Left and Page Up lower it. (Qt's own
// raises the value on Page Up, and under some styles ignores the keys altogether.) Its
// accessible description tells both steps, as a screen reader learns only the small one.

#include <QScrollBar>

class MoneyScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit MoneyScrollBar(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void sliderChange(SliderChange change) override;
};
