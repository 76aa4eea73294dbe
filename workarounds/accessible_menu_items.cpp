/*
 * Gives Qt's accessibility layer its own interface for the actions of the program's marked
 * drop-down menus, so that a screen reader gets an item's keys as one binding in three parts. Once
 * installed, the factory builds a MenuItemAccessible for an action only when a menu holding it
 * carries the Answered property, which answerMenuKeys sets only where this workaround is
 * installed. The item reaches its menu and action through QPointer. Its key binding joins three
 * helpers: the item's own mnemonic, the keys from the menu bar down to its menu, and its shortcut
 * written as screen readers read it.
 */
#include "workarounds/accessible_menu_items.h"

#include "workarounds/workarounds.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QWindow>

namespace {

// The key that chooses an item of an open menu, as in "&Open": "o".
QString mnemonicKey(const QString &text)
{
    // Only the key of the first combination is kept, without its modifiers and lowercased, so
    // "&Open" gives "o" and text with no mnemonic gives an empty string.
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
    // The first holder that is a menu bar or a menu decides. A menu bar starts the path with
    // "<Alt>", and an outer menu is followed upward, with this key added after a colon: "&Save"
    // inside the bar's "&File" gives "<Alt>f:s".
    for (const QObject *holder : menu->menuAction()->associatedObjects()) {
        if (qobject_cast<const QMenuBar *>(holder))
            return QStringLiteral("<Alt>") + key;
        if (const auto *outer = qobject_cast<const QMenu *>(holder)) {
            const QString path = menuPath(outer);
            return path.isEmpty() ? QString() : path + u':' + key;
        }
    }
    // A menu whose action sits in neither a menu bar nor a menu has no path.
    return {};
}

// A shortcut as screen readers read it: "<Control>o" for Ctrl+O.
QString acceleratorOf(const QKeySequence &shortcut)
{
    if (shortcut.isEmpty())
        return {};
    // Only the first combination counts, and the modifiers always come in this order: Ctrl+Shift+S
    // gives "<Control><Shift>s".
    const QKeyCombination combination = shortcut[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QString accelerator;
    if (modifiers & Qt::ControlModifier)
        accelerator += QStringLiteral("<Control>");
    if (modifiers & Qt::ShiftModifier)
        accelerator += QStringLiteral("<Shift>");
    if (modifiers & Qt::AltModifier)
        accelerator += QStringLiteral("<Alt>");
    if (modifiers & Qt::MetaModifier)
        accelerator += QStringLiteral("<Super>");
    const QString key = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    // A one-character key is lowercased, and a named key such as "F5" keeps its text.
    return accelerator + (key.size() == 1 ? key.toLower() : key);
}

// An item of a drop-down menu as Qt presents it, but for its keys: screen readers read them as
// "mnemonic;path from the menu bar;shortcut" and speak the shortcut with the item.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QMenu *menu, QAction *action) : menu_(menu), action_(action) {}

    // QPointer turns null once the menu or action is destroyed, so the interface then reports
    // itself invalid.
    bool isValid() const override { return menu_ && action_; }
    QObject *object() const override { return action_; }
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
        // An item that opens a submenu has exactly one child, that submenu, at index 0.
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
        QAccessible::State state;
        state.invisible = !menu_->isVisible() || !action_->isVisible();
        state.focused = menu_->activeAction() == action_;
        state.hotTracked = menu_->style()->styleHint(QStyle::SH_Menu_MouseTracking) != 0;
        // Separators are reported disabled, whatever their action's enabled flag says.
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
        // An item that opens a submenu offers only the show-menu action, any other item only
        // press, and a separator none.
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (!action_->isEnabled() || !actionNames().contains(name))
            return;
        // A submenu item toggles: an open submenu is hidden, otherwise the item becomes the menu's
        // active action.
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
        // The path is that of the item's own menu, with the item's mnemonic added. Open in File
        // with Ctrl+O gives "o;<Alt>f:o;<Control>o".
        const QString path = menuPath(menu_);
        const QString fullPath = mnemonic.isEmpty() || path.isEmpty() ? QString() : path + u':' + mnemonic;
        return {mnemonic + u';' + fullPath + u';' + acceleratorOf(action_->shortcut())};
    }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// Set on the program's own menus, whose items alone get the interface above.
const char *const Answered = "purlexAnswersMenuKeys";

QAccessibleInterface *menuItemAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("QAction"))
        return nullptr;
    // className names the object's class, so the object is cast without a check.
    auto *action = static_cast<QAction *>(object);
    // The first marked menu that holds the action becomes menu_. An action in no marked menu, such
    // as one of the menu bar, gets nullptr, and Qt's own interface serves it.
    for (QObject *holder : action->associatedObjects()) {
        auto *menu = qobject_cast<QMenu *>(holder);
        if (menu && menu->property(Answered).toBool())
            return new MenuItemAccessible(menu, action);
    }
    return nullptr;
}

} // namespace

void installAccessibleMenuItems() { QAccessible::installFactory(menuItemAccessible); }

void answerMenuKeys(QMenu *menu)
{
    // Only the factory reads the mark, so it is set only where installed() reports this
    // workaround.
    if (installed(Workaround::AccessibleMenuItems))
        menu->setProperty(Answered, true);
}
