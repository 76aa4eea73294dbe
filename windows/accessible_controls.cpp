/*
 * Gives screen readers a fuller account of line edits and drop-down menu items than Qt's defaults,
 * and keeps a line edit's selection through keyboard focus changes. installAccessibleControls
 * registers controlAccessible as an accessibility factory once. That factory returns a
 * LineEditAccessible for each QLineEdit and a MenuItemAccessible for each QAction held by a QMenu,
 * and leaves every other object to Qt. The line-edit interface works on the QLineEdit directly,
 * withholds text in every echo mode but Normal, and sends each change through the box's read-only
 * flag and validator. selectAfterFocusAnnounced attaches a SelectionAfterFocus filter, owned by
 * the box, that rewrites some focus events before the box sees them.
 */
#include "windows/accessible_controls.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QValidator>
#include <QWindow>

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

    // Hands out this object for the text and editable-text interfaces, so the overrides below
    // answer those queries; every other type goes to QAccessibleWidget.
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
        // Value gives the text itself only in Normal echo; Password and PasswordEchoOnEdit give
        // one asterisk per character, so "abc" reads "***", and NoEcho leaves it empty.
        if (type == QAccessible::Value && box()->echoMode() == QLineEdit::Normal)
            text = box()->text();
        else if (type == QAccessible::Value && box()->echoMode() != QLineEdit::NoEcho)
            text = QString(box()->text().size(), u'*');
        // An empty result, an empty box included, falls back to the widget's own text of that
        // type, and a Description that is still empty falls back to the placeholder.
        if (text.isEmpty())
            text = QAccessibleWidget::text(type);
        if (text.isEmpty() && type == QAccessible::Description)
            text = box()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text type, const QString &text) override
    {
        // A Value set by a tool goes through edit(), so the same read-only and validator checks
        // apply as for the edit methods below.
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
        // passwordEdit is set for every mode but Normal, NoEcho included, matching what text()
        // withholds.
        state.passwordEdit = box()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    QString attributes(int offset, int *start, int *end) const override
    {
        const int count = characterCount();
        // The offset may equal count, the position after the last character; past either end both
        // bounds become -1. For "42", offset 2 gives start 0 and end 2, with no attributes.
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
        // A reversed range or hidden text gets nothing; otherwise mid() keeps what lies in range,
        // so an end past the text stops at its end.
        if (start > end || box()->echoMode() != QLineEdit::Normal)
            return {};
        return box()->text().mid(start, end - start);
    }

    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                             int *end) const override
    {
        // Hidden text is checked first, then the offset once -2 has become the caret position;
        // only an offset that passes both reaches Qt's boundary search.
        if (hidden(start, end) || outside(caretIfAsked(offset), start, end))
            return {};
        return QAccessibleTextInterface::textBeforeOffset(caretIfAsked(offset), boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                         int *end) const override
    {
        if (hidden(start, end) || outside(caretIfAsked(offset), start, end))
            return {};
        return QAccessibleTextInterface::textAtOffset(caretIfAsked(offset), boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                            int *end) const override
    {
        if (hidden(start, end) || outside(caretIfAsked(offset), start, end))
            return {};
        return QAccessibleTextInterface::textAfterOffset(caretIfAsked(offset), boundary, start, end);
    }

    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // The bounds start at 0 and 0, which is what an index other than 0, or a box with nothing
        // selected, gets back.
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
        // QLineEdit takes a start and a length: start 2 and end 5 select three characters.
        if (index == 0)
            box()->setSelection(start, end - start);
    }

    QRect characterRect(int offset) const override
    {
        // text() yields nothing outside the text or when the text is hidden, so those offsets get
        // an empty rectangle.
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return {};
        // The caret tells where the text starts, however it is aligned or scrolled.
        const QFontMetrics metrics(box()->font());
        const QString all = box()->text();
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The caret's x minus the width of the text before the cursor is where the text starts,
        // and adding the width up to offset gives the character's left edge. With the caret at 50
        // after "12", 14 wide, offset 1 with "1" 7 wide gives 50 - 14 + 7 = 43.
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
        // The caret goes to end and then to start, and the box scrolls to keep the caret in view
        // each time, leaving it at start.
        box()->setCursorPosition(end);
        box()->setCursorPosition(start);
    }

    void deleteText(int start, int end) override
    {
        // Reversed or out-of-range spans are ignored; otherwise the change is made on a copy of
        // the text, and the whole result goes to edit().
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

    bool hidden(int *start, int *end) const
    {
        if (box()->echoMode() == QLineEdit::Normal)
            return false;
        *start = *end = -1;
        return true;
    }
    // -2 is read as the caret position; every other value passes through unchanged.
    int caretIfAsked(int offset) const { return offset == -2 ? cursorPosition() : offset; }
    bool within(int start, int end) const
    {
        // With 3 characters, (3, 3) passes as the end of the text, while (2, 1) and (-1, 0) fail.
        return 0 <= start && start <= end && end <= characterCount();
    }

    // A tool edits as the keyboard does: not in a read-only box, not past its validator.
    void edit(QString text)
    {
        if (box()->isReadOnly())
            return;
        // validate() needs a position to work with, and 0 is passed. It may change text, and the
        // changed text is what gets set. Only Invalid is refused, so an Intermediate text is still
        // set.
        int position = 0;
        if (const QValidator *validator = box()->validator();
            validator && validator->validate(text, position) == QValidator::Invalid)
            return;
        box()->setText(text);
    }
};

// The key that chooses an item of an open menu, as in "&Open": "o".
QString mnemonicKey(const QString &text)
{
    // QKeySequence::mnemonic gives Alt plus the marked letter; only the key is kept, lowered, so
    // "&Open" gives "o", and a text with no mnemonic gives nothing.
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    if (mnemonic.isEmpty())
        return {};
    return QKeySequence(mnemonic[0].key()).toString(QKeySequence::PortableText).toLower();
}

// The keys from the menu bar to an open menu, as "<Alt>f" or "<Alt>f:s"; empty where a menu on
// the way has no mnemonic.
QString menuPath(const QMenu *menu)
{
    const QString key = mnemonicKey(menu->menuAction()->text());
    if (key.isEmpty())
        return {};
    // The first holder that is a menu bar or a menu decides: a bar ends the path with <Alt>, and a
    // menu makes the path recurse upward. "&Recent" under "&File" on the bar gives "<Alt>f:r"; a
    // menu held by neither gives nothing.
    for (const QObject *holder : menu->menuAction()->associatedObjects()) {
        if (qobject_cast<const QMenuBar *>(holder))
            return QStringLiteral("<Alt>") + key;
        if (const auto *outer = qobject_cast<const QMenu *>(holder)) {
            const QString path = menuPath(outer);
            return path.isEmpty() ? QString() : path + u':' + key;
        }
    }
    return {};
}

// A shortcut as screen readers read it: "<Control>o" for Ctrl+O.
QString acceleratorOf(const QKeySequence &shortcut)
{
    if (shortcut.isEmpty())
        return {};
    // Only the first combination of the sequence counts, so Ctrl+K, Ctrl+S reads as "<Control>k".
    const QKeyCombination combination = shortcut[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QString accelerator;
    // Modifiers go in a fixed order, Control, Shift, Alt, Super, so Ctrl+Shift+S gives
    // "<Control><Shift>s".
    if (modifiers & Qt::ControlModifier)
        accelerator += QStringLiteral("<Control>");
    if (modifiers & Qt::ShiftModifier)
        accelerator += QStringLiteral("<Shift>");
    if (modifiers & Qt::AltModifier)
        accelerator += QStringLiteral("<Alt>");
    if (modifiers & Qt::MetaModifier)
        accelerator += QStringLiteral("<Super>");
    const QString key = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    // Single characters are lowered; named keys such as F5 keep their PortableText form.
    return accelerator + (key.size() == 1 ? key.toLower() : key);
}

// An item of a drop-down menu as Qt presents it, but for its keys: screen readers read them as
// "mnemonic;path from the menu bar;shortcut" and speak the shortcut with the item.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QMenu *menu, QAction *action) : menu_(menu), action_(action) {}

    bool isValid() const override { return menu_ && action_; }
    QObject *object() const override { return action_; }
    // The menu's own window if it has one, otherwise the window of its nearest native parent, or
    // null.
    QWindow *window() const override
    {
        if (QWindow *window = menu_->windowHandle())
            return window;
        const QWidget *native = menu_->nativeParentWidget();
        return native ? native->windowHandle() : nullptr;
    }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(menu_.data());
    }
    QAccessibleInterface *child(int index) const override
    {
        // An item with a submenu has that menu as its one child, at index 0; any other item has
        // none.
        return index == 0 && action_->menu() ? QAccessible::queryAccessibleInterface(action_->menu())
                                              : nullptr;
    }
    int childCount() const override { return action_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && action_->menu() && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *submenu = child(0);
        return submenu && submenu->rect().contains(x, y) ? submenu : nullptr;
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return QString(action_->text()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
        if (type == QAccessible::Accelerator)
            return action_->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        return menu_->actionGeometry(action_).translated(menu_->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        // The state starts empty, and only the flags below are set; a separator always reads as
        // disabled.
        QAccessible::State state;
        state.invisible = !menu_->isVisible() || !action_->isVisible();
        state.focused = menu_->activeAction() == action_;
        state.hotTracked = menu_->style()->styleHint(QStyle::SH_Menu_MouseTracking) != 0;
        state.disabled = action_->isSeparator() || !action_->isEnabled();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        if (action_->isSeparator())
            return {};
        // One action per item: showMenu for an item with a submenu, press otherwise, and none for
        // a separator.
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        // Disabled items and names the item does not offer do nothing. An item with a submenu
        // toggles: a visible submenu is hidden, and otherwise the item becomes the menu's active
        // action.
        if (!action_->isEnabled() || !actionNames().contains(name))
            return;
        if (!action_->menu())
            action_->trigger();
        else if (action_->menu()->isVisible())
            action_->menu()->hide();
        else
            menu_->setActiveAction(action_);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (!actionNames().contains(name))
            return {};
        // One binding in three parts; a mnemonic alone is no shortcut, so Exit gets none.
        const QString mnemonic = mnemonicKey(action_->text());
        const QString path = menuPath(menu_);
        // For "&Open" under "&File" with Ctrl+O this gives "o;<Alt>f:o;<Control>o"; the middle
        // part stays empty unless the item and every menu on the way have mnemonics.
        const QString fullPath = mnemonic.isEmpty() || path.isEmpty() ? QString() : path + u':' + mnemonic;
        return {mnemonic + u';' + fullPath + u';' + acceleratorOf(action_->shortcut())};
    }

private:
    // QPointers, so isValid turns false once the menu or the action is destroyed.
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

QAccessibleInterface *controlAccessible(const QString &className, QObject *object)
{
    // Qt asks by class name, and nullptr leaves the object to Qt's own interface.
    if (className == QLatin1String("QLineEdit")) {
        if (auto *box = qobject_cast<QLineEdit *>(object))
            return new LineEditAccessible(box);
    } else if (className == QLatin1String("QAction")) {
        // Items of the menu bar itself keep Qt's interface.
        auto *action = static_cast<QAction *>(object);
        // The first QMenu among the action's holders becomes the item's menu; an action held only
        // by a menu bar falls through to nullptr.
        for (QObject *holder : action->associatedObjects()) {
            if (auto *menu = qobject_cast<QMenu *>(holder))
                return new MenuItemAccessible(menu, action);
        }
    }
    return nullptr;
}

// Sends the box the focus events that Qt's line edit handles without touching the selection.
class SelectionAfterFocus final : public QObject {
public:
    // Parented to the box, so it is deleted with it; as an event filter it sees the box's events
    // before the box does.
    explicit SelectionAfterFocus(QLineEdit *box) : QObject(box), box_(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only focus events for this box are examined; everything else passes untouched.
        if (watched != box_ || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (event->type() == QEvent::FocusIn &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::ShortcutFocusReason)) {
            // The resent event passes this filter again, but OtherFocusReason matches no case, so
            // it reaches the box.
            QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(box_, &plain);
            // Qt announces the focus once this event returns.
            if (!box_->hasSelectedText())
                QMetaObject::invokeMethod(
                    box_, [box = box_] { if (box->hasFocus()) box->selectAll(); },
                    Qt::QueuedConnection);
            return true;
        }
        // Focus lost to the menu bar is resent as PopupFocusReason, so the selection survives
        // while a menu is in use.
        if (event->type() == QEvent::FocusOut && reason == Qt::MenuBarFocusReason) {
            QFocusEvent kept(QEvent::FocusOut, Qt::PopupFocusReason);
            QCoreApplication::sendEvent(box_, &kept);
            return true;
        }
        return false;
    }

private:
    QLineEdit *box_;
};

} // namespace

void installAccessibleControls()
{
    // A function-local static is initialized once, so only the first call installs the factory;
    // the comma operator lets the call serve as the initializer.
    static const bool installed = (QAccessible::installFactory(controlAccessible), true);
    Q_UNUSED(installed);
}

// The filter has the box as its parent, so nothing else needs to keep or delete it.
void selectAfterFocusAnnounced(QLineEdit *box) { new SelectionAfterFocus(box); }
