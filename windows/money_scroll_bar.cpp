/*
 * A horizontal scroll bar that takes keyboard focus, moves by arrow, page, Home and End keys
 * itself, draws a focus mark while focused, and describes its step sizes to assistive tools. The
 * constructor runs sliderChange once, reaching this class's override, so the description exists
 * from the start; later step changes refresh it through the same override.
 */
#include "windows/money_scroll_bar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

MoneyScrollBar::MoneyScrollBar(QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    sliderChange(SliderStepsChange);
}

void MoneyScrollBar::keyPressEvent(QKeyEvent *event)
{
    // In a right-to-left layout the minimum sits at the right, so Right steps down and Left steps
    // up.
    const bool mirrored = isRightToLeft();
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Right:
        action = mirrored ? SliderSingleStepSub : SliderSingleStepAdd;
        break;
    case Qt::Key_Left:
        action = mirrored ? SliderSingleStepAdd : SliderSingleStepSub;
        break;
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        // Other keys keep the base class's handling.
        QScrollBar::keyPressEvent(event);
        return;
    }
    // triggerAction keeps the new value within the range set on the bar.
    triggerAction(action);
    event->accept();
}

void MoneyScrollBar::paintEvent(QPaintEvent *event)
{
    QScrollBar::paintEvent(event);
    // Most styles draw no focus mark on a scroll bar, which leaves a keyboard user lost.
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Inset one pixel so the mark lies inside the bar's edge.
    option.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void MoneyScrollBar::sliderChange(SliderChange change)
{
    QScrollBar::sliderChange(change);
    if (change == SliderStepsChange)
        setAccessibleDescription(tr("The arrow keys change the amount by %1, Page Up and Page Down "
                                    "by %2.")
                                     .arg(singleStep())
                                     .arg(pageStep()));
}
