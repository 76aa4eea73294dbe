#include "workarounds/long_message_boxes.h"

#include "runtime/legible_sizes.h"
#include "workarounds/maximized_message_boxes.h"
#include "workarounds/workarounds.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// A view that scrolls the text, as large as it is told to be whatever the text's own size: Qt's
// box sizes itself for its layout, and so for this.
class TextView final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }
    void setSizeHint(QSize size)
    {
        size_ = size;
        updateGeometry();
    }

private:
    QSize size_;
};

// A warning that fits on the screen. Qt's box grows as wide as a small screen, and taller than
// it, for a long file name; this one takes the room there is, wrapping the text to it.
class FailureBox final : public QMessageBox {
public:
    FailureBox(QWidget *parent, QString copied) : QMessageBox(parent), copied_(std::move(copied))
    {
        // The text is copied whole with Ctrl+C, never a selection of the shown text.
        setTextInteractionFlags(Qt::NoTextInteraction);
    }

    QSize sizeHint() const override { return designed_.isValid() ? designed_ : QMessageBox::sizeHint(); }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest && keepsDesktopSize(this))
            return QDialog::event(event); // Qt's box would fix its size for its text
        const bool result = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            fitScreen();
        return result;
    }

    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        fitScreen();
    }

    void moveEvent(QMoveEvent *event) override
    {
        QMessageBox::moveEvent(event);
        keepFrameOnScreen();
    }

    void changeEvent(QEvent *event) override
    {
        QMessageBox::changeEvent(event);
        if (event->type() == QEvent::StyleChange) // the style gives the text its own flags again
            setTextInteractionFlags(Qt::NoTextInteraction);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (!event->matches(QKeySequence::Copy))
            return QMessageBox::keyPressEvent(event);
#ifdef Q_OS_WIN
        const QString rule = QStringLiteral("---------------------------\n");
        QString buttonsText;
        for (const QAbstractButton *button : buttons())
            buttonsText += button->text() + QStringLiteral("   ");
        QGuiApplication::clipboard()->setText(rule + windowTitle() + u'\n' + rule + copied_ + u'\n'
                                              + rule + buttonsText + u'\n' + rule);
#else
        QGuiApplication::clipboard()->setText(copied_);
#endif
    }

private:
    // Qt's box shows its text in a label of its own, beside the one of its icon.
    QLabel *textLabel() const
    {
        for (QLabel *label : findChildren<QLabel *>())
            if (label->text() == text())
                return label;
        return nullptr;
    }

    // Qt's box has just fixed its size for its text: fitted to the screen, that is its least,
    // and the desktop may give it a larger one.
    void fitScreen()
    {
        fitText();
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    void fitText()
    {
        if (!installed(Workaround::LongMessageBoxes) || !isVisible() ||
            minimumSize() != maximumSize() || shrinking_)
            return;
        QLabel *text = textLabel();
        designed_ = size();
        // Room for the desktop's title bar and borders, which are not known before the box maps.
        constexpr int FrameAllowance = 48;
        const QRect area = screen()->availableGeometry();
        const QSize room = area.size() - QSize(FrameAllowance, FrameAllowance);
        if (designed_.width() <= room.width() && designed_.height() <= room.height())
            return;
        // Too wide, or too tall at the width Qt chose: the whole width of the room, as tall as
        // the wrapped text needs.
        designed_ = QSize(room.width(), layout()->totalHeightForWidth(room.width()));
        // Still too tall, for a path of thousands of characters on a small screen: a smaller
        // font, down to the smallest that is still legible. The label's new font lays the box
        // out again, which must not start another fitting.
        const QScopedValueRollback shrinking(shrinking_, true);
        while (text && designed_.height() > room.height()) {
            const std::optional<double> size = purlex::smallerLegiblePointSize(text->font().pointSizeF());
            if (!size)
                break;
            QFont smaller = text->font();
            smaller.setPointSizeF(*size);
            text->setFont(smaller);
            designed_.setHeight(layout()->totalHeightForWidth(room.width()));
        }
        // Taller than a small screen even so: the text scrolls, in a box as tall as the room.
        if (text && designed_.height() > room.height()) {
            designed_.setHeight(room.height());
            scrollText(text);
        }
        setFixedSize(designed_);
        // Placed for its first size, it would now reach past the screen's edge. Until the desktop
        // has framed it, the frame may go where it is put or round the box put there: in the
        // middle, either way leaves the frame room.
        move(area.topLeft()
             + QPoint(area.width() - designed_.width(), area.height() - designed_.height()) / 2);
        placed_ = true;
    }

    // The desktop may place the box itself as it frames it. A box as large as this one is kept
    // wholly on the screen, title bar and all, so that its button stays within reach.
    void keepFrameOnScreen()
    {
        if (!placed_ || !isVisible())
            return;
        const QRect area = screen()->availableGeometry();
        const QRect frame = frameGeometry();
        if (area.contains(frame) || frame.width() > area.width() || frame.height() > area.height())
            return;
        move(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()),
             std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    }

    // Puts the text into a view that scrolls it up and down, in its place in the box. Each line
    // stays wrapped to the width beside the scroll bar; the text stays whole, for Ctrl+C and for
    // a screen reader.
    void scrollText(QLabel *text)
    {
        auto *view = new TextView(this);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setWidgetResizable(true);
        view->viewport()->setAutoFillBackground(false);
        delete layout()->replaceWidget(text, view);
        view->setWidget(text);
        text->setAutoFillBackground(false);
        view->show(); // a layout leaves out what is hidden
        // The view takes what the box's designed size leaves it beside the icon and above the
        // buttons, which a first size shows.
        const QSize first(100, 100);
        view->setSizeHint(first);
        layout()->invalidate();
        view->setSizeHint(first + designed_ - layout()->totalSizeHint());
        layout()->invalidate();
    }

    QString copied_;
    QSize designed_;
    bool shrinking_ = false;
    bool placed_ = false; // by fitScreen, for the size it gave
};

} // namespace

// A zero-width space after each slash and within every long run lets the box wrap there too. It
// goes between whole characters, never inside one.
QString breakableText(const QString &message)
{
    if (!installed(Workaround::LongMessageBoxes))
        return message;
    constexpr int LongestRun = 30; // characters
    constexpr QChar BreakOpportunity(0x200B);
    QString shown;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, message);
    int run = 0;
    for (qsizetype from = 0, to; (to = characters.toNextBoundary()) != -1; from = to) {
        const QStringView character = QStringView(message).sliced(from, to - from);
        shown += character;
        if (character.front().isSpace() || character.front() == BreakOpportunity) {
            run = 0;
        } else if ((++run >= LongestRun || character == u'/' || character == u'\\')
                   && to < message.size()) {
            shown += BreakOpportunity;
            run = 0;
        }
    }
    return shown;
}

std::unique_ptr<QMessageBox> screenFittingMessageBox(QWidget *parent, const QString &copied)
{
    return std::make_unique<FailureBox>(parent, copied);
}
