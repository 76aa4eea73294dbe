#include "workarounds/text_range_questions.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {

const QString BridgeConnection = QStringLiteral("a11y");
const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString TextInterface = QStringLiteral("org.a11y.atspi.Text");

// AT-SPI's Range: a stretch of the text, its characters, and data no reader uses.
struct TextRange {
    int start = 0;
    int end = 0;
    QString content;
    QDBusVariant data{0};
};

QDBusArgument &operator<<(QDBusArgument &argument, const TextRange &range)
{
    argument.beginStructure();
    argument << range.start << range.end << range.content << range.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, TextRange &range)
{
    argument.beginStructure();
    argument >> range.start >> range.end >> range.content >> range.data;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(TextRange)

namespace {

enum CoordType : uint { Screen = 0, Window = 1, Parent = 2 };
enum ClipType : uint { ClipNone = 0, ClipMin = 1, ClipMax = 2, ClipBoth = 3 };

// The window a rectangle in window coordinates is counted from, found as the bridge finds it.
QAccessibleInterface *windowOf(QAccessibleInterface *object)
{
    while (object && object->role() != QAccessible::Dialog && object->role() != QAccessible::Window)
        object = object->parent();
    return object;
}

QPoint originOf(QAccessibleInterface *object, uint coordType)
{
    QAccessibleInterface *upper = coordType == Window   ? windowOf(object)
                                  : coordType == Parent ? object->parent()
                                                        : nullptr;
    return upper ? upper->rect().topLeft() : QPoint();
}

// Whether a character's span [first, last) lies in the box's [low, high) as clip asks: with
// ClipMin, one cut by the low edge is left out; with ClipMax, one cut by the high edge.
bool within(int first, int last, int low, int high, uint clip)
{
    if (first >= high || last <= low)
        return false;
    if ((clip & ClipMin) && first < low)
        return false;
    return !((clip & ClipMax) && last > high);
}

// The stretches of text whose characters lie in the box, in order.
QList<TextRange> boundedRanges(QAccessibleInterface *object, const QRect &box, uint coordType,
                               uint xClip, uint yClip)
{
    QAccessibleTextInterface *text = object->textInterface();
    const QRect screenBox = box.translated(originOf(object, coordType));
    QList<TextRange> ranges;
    const int count = text->characterCount();
    for (int offset = 0; offset < count; ++offset) {
        const QRect character = text->characterRect(offset);
        const bool inside =
            !character.isEmpty() &&
            within(character.left(), character.right() + 1, screenBox.left(),
                   screenBox.right() + 1, xClip) &&
            within(character.top(), character.bottom() + 1, screenBox.top(),
                   screenBox.bottom() + 1, yClip);
        if (!inside)
            continue;
        if (!ranges.isEmpty() && ranges.last().end == offset)
            ranges.last().end = offset + 1;
        else
            ranges.append(TextRange{offset, offset + 1, {}, QDBusVariant(0)});
    }
    for (TextRange &range : ranges)
        range.content = text->text(range.start, range.end);
    return ranges;
}

// The object a path names: "/org/a11y/atspi/accessible/<id>".
QAccessibleInterface *objectAt(const QString &path)
{
    bool number = false;
    const QAccessible::Id id = path.section(u'/', -1).toUInt(&number);
    return number ? QAccessible::accessibleInterface(id) : nullptr;
}

// Stands in front of the bridge: takes the two range questions, hands it every other message.
class RangeQuestions final : public QDBusVirtualObject {
public:
    explicit RangeQuestions(QDBusVirtualObject *bridge) : bridge_(bridge) {}

    QString introspect(const QString &path) const override
    {
        return bridge_ ? bridge_->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (!bridge_)
            return false;
        QAccessibleInterface *object =
            message.interface() == TextInterface ? objectAt(message.path()) : nullptr;
        if (!object || !object->textInterface())
            return bridge_->handleMessage(message, connection);
        const QList<QVariant> arguments = message.arguments();
        if (message.member() == QLatin1String("GetRangeExtents") && arguments.size() == 3) {
            const int count = object->textInterface()->characterCount();
            // An end of -1 is the end of the text, as the bridge takes it, not offset 0.
            const int end = arguments[1].toInt() == -1 ? count : arguments[1].toInt();
            QDBusMessage within = message;
            within.setArguments({std::clamp(arguments[0].toInt(), 0, count),
                                 std::clamp(end, 0, count), arguments[2]});
            return bridge_->handleMessage(within, connection);
        }
        if (message.member() == QLatin1String("GetBoundedRanges") && arguments.size() == 7) {
            const QRect box(arguments[0].toInt(), arguments[1].toInt(), arguments[2].toInt(),
                            arguments[3].toInt());
            const QList<TextRange> ranges =
                boundedRanges(object, box, arguments[4].toUInt(), arguments[5].toUInt(),
                              arguments[6].toUInt());
            return connection.send(message.createReply(QVariant::fromValue(ranges)));
        }
        return bridge_->handleMessage(message, connection);
    }

private:
    QPointer<QDBusVirtualObject> bridge_;
};

// Puts the stand-in in the bridge's place, once the bridge has registered.
void standInFrontOfTheBridge()
{
    QDBusConnection bus(BridgeConnection);
    auto *bridge = qobject_cast<QDBusVirtualObject *>(bus.objectRegisteredAt(ObjectsPath));
    if (!bridge || dynamic_cast<RangeQuestions *>(bridge))
        return;
    bus.unregisterObject(ObjectsPath);
    auto *standIn = new RangeQuestions(bridge);
    standIn->setParent(bridge);
    if (!bus.registerVirtualObject(ObjectsPath, standIn, QDBusConnection::SubPath)) {
        delete standIn;
        bus.registerVirtualObject(ObjectsPath, bridge, QDBusConnection::SubPath);
    }
}

// The bridge registers as it becomes active, just after it says so.
class BridgeWatch final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QMetaObject::invokeMethod(qApp, standInFrontOfTheBridge, Qt::QueuedConnection);
    }
};

} // namespace

void answerTextRangeQuestions()
{
    qDBusRegisterMetaType<TextRange>();
    qDBusRegisterMetaType<QList<TextRange>>();
    static BridgeWatch watch;
    QAccessible::installActivationObserver(&watch);
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(qApp, standInFrontOfTheBridge, Qt::QueuedConnection);
}
