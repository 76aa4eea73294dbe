#include "workarounds/accessible_line_edits.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace {

// A line edit as Qt presents it, but for the attribute runs: one run, with no attributes of its
// own, covers the whole text.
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
            text = box()->text();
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
        if (start > end)
            return {};
        return box()->text().mid(start, end - start);
    }

    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                             int *end) const override
    {
        if (outside(caretIfAsked(offset), start, end))
            return {};
        return QAccessibleTextInterface::textBeforeOffset(caretIfAsked(offset), boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                         int *end) const override
    {
        if (outside(caretIfAsked(offset), start, end))
            return {};
        return QAccessibleTextInterface::textAtOffset(caretIfAsked(offset), boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                            int *end) const override
    {
        if (outside(caretIfAsked(offset), start, end))
            return {};
        return QAccessibleTextInterface::textAfterOffset(caretIfAsked(offset), boundary, start, end);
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
        if (index == 0)
            box()->setSelection(start, end - start);
    }

    QRect characterRect(int offset) const override
    {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return {};
        // The caret tells where the text starts, however it is aligned or scrolled.
        const QFontMetrics metrics(box()->font());
        const QString all = box()->text();
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int left = caret.x() - metrics.horizontalAdvance(all.left(box()->cursorPosition())) +
                         metrics.horizontalAdvance(all.left(offset));
        const QRect rect(left, caret.y(), metrics.horizontalAdvance(character), metrics.height());
        return rect.translated(box()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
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

    // An offset outside the text gets nothing: Qt's own search for a word boundary from -1
    // never ends, and a tool may ask anything.
    bool outside(int offset, int *start, int *end) const
    {
        if (offset >= 0 && offset <= characterCount())
            return false;
        *start = *end = -1;
        return true;
    }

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

QAccessibleInterface *lineEditAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("QLineEdit"))
        if (auto *box = qobject_cast<QLineEdit *>(object))
            return new LineEditAccessible(box);
    return nullptr;
}

} // namespace

void installAccessibleLineEdits()
{
    static const bool installed = (QAccessible::installFactory(lineEditAccessible), true);
    Q_UNUSED(installed);
}
