#include "workarounds/long_message_boxes.h"

#include "workarounds/compositor_size.h"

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
#include <QTextBoundaryFinder>

#include <utility>

namespace {

// A warning that fits on the screen. Qt's box grows as wide as a small screen, and taller than
// it, for a long file name; this one takes the room there is, wrapping the text to it.
class FailureBox final : public QMessageBox {
public:
    FailureBox(QWidget *parent, QString copied) : QMessageBox(parent), copied_(std::move(copied))
    {
        keepDesignedSize(this);
        // The text is copied whole with Ctrl+C, never a selection of the shown text.
        setTextInteractionFlags(Qt::NoTextInteraction);
    }

    QSize sizeHint() const override { return designed_.isValid() ? designed_ : QMessageBox::sizeHint(); }

protected:
    bool event(QEvent *event) override
    {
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
    // Qt's box has just fixed its size for its text.
    void fitScreen()
    {
        if (!isVisible() || minimumSize() != maximumSize() || shrinking_)
            return;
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
        constexpr qreal SmallestSize = 6; // points
        constexpr qreal Step = 0.5;
        auto *text = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const QScopedValueRollback shrinking(shrinking_, true);
        while (text && designed_.height() > room.height()
               && text->font().pointSizeF() - Step >= SmallestSize) {
            QFont smaller = text->font();
            smaller.setPointSizeF(smaller.pointSizeF() - Step);
            text->setFont(smaller);
            designed_.setHeight(layout()->totalHeightForWidth(room.width()));
        }
        setFixedSize(designed_);
        // Placed for its first size, it would now reach past the screen's edge.
        move(area.topLeft()
             + QPoint(area.width() - designed_.width(), area.height() - designed_.height()) / 2);
    }

    QString copied_;
    QSize designed_;
    bool shrinking_ = false;
};

} // namespace

// A zero-width space after each slash and within every long run lets the box wrap there too. It
// goes between whole characters, never inside one.
QString breakableText(const QString &message)
{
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
