#include "workarounds/accessible_line_edits.h"

#include "workarounds/workarounds.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>
#include <optional>

namespace {

// A stretch of the text, from start up to end.
struct Span {
    int start;
    int end;
};

// The items of one kind (characters, words and the gaps between them, sentences, lines) that a
// text is cut into, and which item holds an offset. Each search steps one position at a time
// towards an end of the text, which is always a cut, so it ends within the text's length.
class Items {
public:
    Items(const QString &text, QAccessible::TextBoundaryType boundary)
        : text_(text), length_(static_cast<int>(text.size())), boundary_(boundary),
          finder_(finderType(boundary), text)
    {
    }

    std::optional<Span> at(int offset)
    {
        const std::optional<Span> found = holding(offset);
        return found && found->start < found->end ? found : std::nullopt;
    }
    std::optional<Span> before(int offset)
    {
        const std::optional<Span> found = holding(offset);
        if (!found || found->start == 0 || boundary_ == QAccessible::NoBoundary)
            return std::nullopt;
        return Span{cutAtOrBefore(found->start - 1), found->start};
    }
    std::optional<Span> after(int offset)
    {
        const std::optional<Span> found = holding(offset);
        if (!found || found->end >= length_ || boundary_ == QAccessible::NoBoundary)
            return std::nullopt;
        return Span{found->end, cutAfter(found->end)};
    }

private:
    static QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType boundary)
    {
        switch (boundary) {
        case QAccessible::WordBoundary:
            return QTextBoundaryFinder::Word;
        case QAccessible::SentenceBoundary:
            return QTextBoundaryFinder::Sentence;
        default:
            return QTextBoundaryFinder::Grapheme;
        }
    }

    // The item that holds the offset. At the end of the text that is the last item, but for
    // characters: there is none there, only an empty stretch that the last one comes before.
    std::optional<Span> holding(int offset)
    {
        if (length_ == 0 || offset < 0 || offset > length_)
            return std::nullopt;
        if (boundary_ == QAccessible::NoBoundary)
            return Span{0, length_};
        if (offset == length_ && boundary_ == QAccessible::CharBoundary)
            return Span{length_, length_};
        if (offset == length_)
            return Span{cutAtOrBefore(length_ - 1), length_};
        return Span{cutAtOrBefore(offset), cutAfter(offset)};
    }

    bool isCut(int position)
    {
        if (position <= 0 || position >= length_)
            return true;
        switch (boundary_) {
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
            return text_.at(position - 1) == QChar::LineFeed;
        default:
            finder_.setPosition(position);
            return finder_.boundaryReasons().testAnyFlags(QTextBoundaryFinder::StartOfItem |
                                                          QTextBoundaryFinder::EndOfItem);
        }
    }
    int cutAtOrBefore(int position)
    {
        while (!isCut(position))
            --position;
        return position;
    }
    int cutAfter(int position)
    {
        do
            ++position;
        while (!isCut(position));
        return position;
    }

    const QString text_;
    const int length_;
    const QAccessible::TextBoundaryType boundary_;
    QTextBoundaryFinder finder_;
};

// A line edit as Qt presents it, but for the attribute runs, where one run with no attributes of
// its own covers the whole text, the text around an offset, which it finds itself, and a tool's
// offsets, which it brings within the text before any sum with them.
class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit *box) : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        QString text;
        if (type == QAccessible::Value)
            text = box()->echoMode() == QLineEdit::Normal   ? box()->text()
                   : box()->echoMode() == QLineEdit::NoEcho ? QString()
                                                            : QString(box()->text().size(), u'*');
        if (text.isEmpty())
            text = QAccessibleWidget::text(type);
        if (text.isEmpty() && type == QAccessible::Description)
            text = box()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text type, const QString &text) override
    {
        if (type == QAccessible::Value)
            edit(text);
        else
            QAccessibleWidget::setText(type, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = box()->isReadOnly();
        state.editable = !box()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString attributes(int offset, int *start, int *end) const override
    {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *start = *end = -1;
            return {};
        }
        *start = 0;
        *end = count;
        return {};
    }

    QString text(int start, int end) const override
    {
        const QString all = readable();
        const int from = clamped(start);
        const int to = clamped(end);
        return from < to ? all.mid(from, to - from) : QString();
    }

    int characterCount() const override { return static_cast<int>(readable().size()); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    // Qt's own answers (QAccessibleTextInterface) search with QTextBoundaryFinder in loops that
    // never end at the end of the text, so the items are found here.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                             int *end) const override
    {
        const QString all = readable();
        return answer(all, Items(all, boundary).before(caretIfAsked(offset)), start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                         int *end) const override
    {
        const QString all = readable();
        return answer(all, Items(all, boundary).at(caretIfAsked(offset)), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                            int *end) const override
    {
        const QString all = readable();
        return answer(all, Items(all, boundary).after(caretIfAsked(offset)), start, end);
    }

    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index != 0 || !box()->hasSelectedText())
            return;
        *start = box()->selectionStart();
        *end = box()->selectionEnd();
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            box()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        const int from = clamped(start);
        box()->setSelection(from, clamped(end) - from);
    }

    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        const QString character = text(offset, offset + 1);
        // The caret tells where the text starts, however it is aligned or scrolled.
        const QFontMetrics metrics(box()->font());
        const QString all = box()->text();
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int left = caret.x() - metrics.horizontalAdvance(all.left(box()->cursorPosition())) +
                         metrics.horizontalAdvance(all.left(offset));
        const QRect rect(left, caret.y(), metrics.horizontalAdvance(character), metrics.height());
        return rect.translated(box()->mapToGlobal(QPoint(0, 0)));
    }
    // A point outside the box has no offset; one inside is near enough to its corner that no
    // sum with it overflows.
    int offsetAtPoint(const QPoint &point) const override
    {
        const QRect area(box()->mapToGlobal(QPoint(0, 0)), box()->size());
        if (!area.contains(point))
            return -1;
        return box()->cursorPositionAt(point - area.topLeft());
    }
    void scrollToSubstring(int start, int end) override
    {
        box()->setCursorPosition(end);
        box()->setCursorPosition(start);
    }

    void deleteText(int start, int end) override
    {
        if (within(start, end))
            edit(box()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString &text) override
    {
        if (within(offset, offset))
            edit(box()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString &text) override
    {
        if (within(start, end))
            edit(box()->text().replace(start, end - start, text));
    }

private:
    QLineEdit *box() const { return static_cast<QLineEdit *>(widget()); }

    // The text a tool may read: none of a password, as Qt's own interface gives none.
    QString readable() const
    {
        return box()->echoMode() == QLineEdit::Normal ? box()->text() : QString();
    }

    // A stretch as the text interface gives it; none is -1 to -1.
    static QString answer(const QString &all, std::optional<Span> span, int *start, int *end)
    {
        *start = span ? span->start : -1;
        *end = span ? span->end : -1;
        return span ? all.mid(span->start, span->end - span->start) : QString();
    }

    // A tool's offset brought within the text, before any sum with it can overflow.
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    int caretIfAsked(int offset) const { return offset == -2 ? cursorPosition() : offset; }
    bool within(int start, int end) const
    {
        return 0 <= start && start <= end && end <= characterCount();
    }

    // A tool edits as the keyboard does: not in a read-only box, not past its validator.
    void edit(QString text)
    {
        if (box()->isReadOnly())
            return;
        int position = 0;
        if (const QValidator *validator = box()->validator();
            validator && validator->validate(text, position) == QValidator::Invalid)
            return;
        box()->setText(text);
    }
};

// Set on the program's own line edits, which alone get the interface above.
const char *const Answered = "purlexAnswersTextQuestions";

QAccessibleInterface *lineEditAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("QLineEdit") && object->property(Answered).toBool())
        if (auto *box = qobject_cast<QLineEdit *>(object))
            return new LineEditAccessible(box);
    return nullptr;
}

} // namespace

void installAccessibleLineEdits() { QAccessible::installFactory(lineEditAccessible); }

void answerTextQuestions(QLineEdit *box)
{
    if (!installed(Workaround::AccessibleLineEdits) || box->property(Answered).toBool())
        return;
    box->setProperty(Answered, true);
    // Qt's own interface, where one was made before (as a change of the text is announced),
    // gives way to this one.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(box);
    if (made && !dynamic_cast<LineEditAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
