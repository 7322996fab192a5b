#pragma once

// Reads what a screen reader gets over the accessibility bus (AT-SPI) of a desktop session.

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace atspi {

// Numbers of the AT-SPI interface.
constexpr uint kRoleComboBox = 11;
constexpr uint kRoleMenuItem = 35;
constexpr uint kRelationLabelledBy = 2;
constexpr uint kStateShowing = 25;

constexpr int kCallMs = 5000;

// One object on the bus.
struct Ref {
    QString service;
    QString path;
};

// A list as a screen reader gets it.
struct List {
    uint role = 0;
    QString name;
    QString description;
    QStringList labelledBy; // the names of the objects it is labelled by
    QStringList childTexts; // the texts of its children that have text (an edit field)
};

class Bus {
public:
    Bus() = default;
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    ~Bus()
    {
        for (const QString& name : {session_, a11y_})
            if (!name.isEmpty())
                QDBusConnection::disconnectFromBus(name);
    }

    // Connects to the session bus at address and through it to its accessibility bus; returns
    // an empty text or what went wrong.
    QString Connect(const QString& sessionAddress)
    {
        session_ = QStringLiteral("atspi-session");
        QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, session_);
        if (!session.isConnected())
            return QStringLiteral("session bus: ") + session.lastError().message();
        const QDBusMessage reply = session.call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
            QDBus::Block, 20000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return QStringLiteral("org.a11y.Bus GetAddress: ") + reply.errorMessage();
        a11y_ = QStringLiteral("atspi-a11y");
        if (!Connection().isConnected())
            QDBusConnection::connectToBus(reply.arguments().at(0).toString(), a11y_);
        if (!Connection().isConnected())
            return QStringLiteral("accessibility bus: ") + Connection().lastError().message();
        return {};
    }

    // The bus name of the application with that process id, or an empty text.
    QString ApplicationOf(qint64 pid) const
    {
        const QDBusMessage names = Call(Ref{dbus(), QStringLiteral("/org/freedesktop/DBus")}, dbus(),
                                        QStringLiteral("ListNames"));
        if (names.arguments().isEmpty())
            return {};
        for (const QString& name : names.arguments().at(0).toStringList()) {
            if (!name.startsWith(u':'))
                continue;
            const QDBusMessage owner = Call(Ref{dbus(), QStringLiteral("/org/freedesktop/DBus")}, dbus(),
                                            QStringLiteral("GetConnectionUnixProcessID"), {name});
            if (!owner.arguments().isEmpty() && owner.arguments().at(0).toLongLong() == pid)
                return name;
        }
        return {};
    }

    static Ref Root(const QString& application)
    {
        return Ref{application, QStringLiteral("/org/a11y/atspi/accessible/root")};
    }

    QList<Ref> Children(const Ref& object) const
    {
        QList<Ref> children;
        const QDBusMessage reply = Call(object, accessible(), QStringLiteral("GetChildren"));
        if (!IsStructured(reply))
            return children;
        const auto arg = reply.arguments().at(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd())
            children.append(ReadRef(arg));
        arg.endArray();
        return children;
    }

    uint Role(const Ref& object) const
    {
        const QDBusMessage reply = Call(object, accessible(), QStringLiteral("GetRole"));
        return reply.arguments().isEmpty() ? 0 : reply.arguments().at(0).toUInt();
    }

    // A property of org.a11y.atspi.Accessible: "Name", "Description".
    QString Property(const Ref& object, const QString& property) const
    {
        const QDBusMessage reply = Call(object, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {accessible(), property});
        return reply.arguments().isEmpty() ? QString()
                                           : reply.arguments().at(0).value<QDBusVariant>().variant().toString();
    }

    QList<Ref> Related(const Ref& object, uint relation) const
    {
        QList<Ref> related;
        const QDBusMessage reply = Call(object, accessible(), QStringLiteral("GetRelationSet"));
        if (!IsStructured(reply))
            return related;
        const auto arg = reply.arguments().at(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            uint type = 0;
            arg.beginStructure();
            arg >> type;
            arg.beginArray();
            while (!arg.atEnd()) {
                const Ref target = ReadRef(arg);
                if (type == relation)
                    related.append(target);
            }
            arg.endArray();
            arg.endStructure();
        }
        arg.endArray();
        return related;
    }

    // The whole text of an object with the Text interface; a null text for any other.
    QString Text(const Ref& object) const
    {
        const QDBusMessage reply =
            Call(object, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                   ? reply.arguments().at(0).toString()
                   : QString();
    }

    QString Name(const Ref& object) const { return Property(object, QStringLiteral("Name")); }

    // The interfaces the object offers ("org.a11y.atspi.EditableText", ...).
    QStringList Interfaces(const Ref& object) const
    {
        const QDBusMessage reply = Call(object, accessible(), QStringLiteral("GetInterfaces"));
        return reply.arguments().isEmpty() ? QStringList() : reply.arguments().at(0).toStringList();
    }

    // Whether the object is on the screen (its window shown).
    bool Showing(const Ref& object) const
    {
        const QDBusMessage reply = Call(object, accessible(), QStringLiteral("GetState"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return false;
        const auto states = qdbus_cast<QList<uint>>(reply.arguments().at(0));
        return !states.isEmpty() && (states.at(0) & (1u << kStateShowing)) != 0;
    }

    // The first object below object, depth first, for which match holds.
    std::optional<Ref> Find(const Ref& object, const std::function<bool(const Ref&)>& match,
                            int depth = 0) const
    {
        if (depth > 12)
            return std::nullopt;
        for (const Ref& child : Children(object)) {
            if (match(child))
                return child;
            if (std::optional<Ref> found = Find(child, match, depth + 1))
                return found;
        }
        return std::nullopt;
    }

    // The first object below object with that name.
    std::optional<Ref> Named(const Ref& object, const QString& name) const
    {
        return Find(object, [&](const Ref& r) { return Name(r) == name; });
    }

    // Replaces the text of an editable text (org.a11y.atspi.EditableText).
    bool SetText(const Ref& object, const QString& text) const
    {
        const QDBusMessage reply = Call(object, QStringLiteral("org.a11y.atspi.EditableText"),
                                        QStringLiteral("SetTextContents"), {text});
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
               reply.arguments().at(0).toBool();
    }

    // Invokes the first action of the object (a button's or menu item's press) without waiting
    // for its reply, which comes only when a modal dialog that it opens has closed.
    bool Press(const Ref& object) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(object.service, object.path,
                                                           QStringLiteral("org.a11y.atspi.Action"),
                                                           QStringLiteral("DoAction"));
        call.setArguments({0});
        return Connection().send(call);
    }

    List ReadList(const Ref& object) const
    {
        List list;
        list.role = Role(object);
        list.name = Property(object, QStringLiteral("Name"));
        list.description = Property(object, QStringLiteral("Description"));
        for (const Ref& label : Related(object, kRelationLabelledBy))
            list.labelledBy << Property(label, QStringLiteral("Name"));
        for (const Ref& child : Children(object)) {
            const QString text = Text(child);
            if (!text.isNull())
                list.childTexts << text;
        }
        return list;
    }

    // Every combo box below object by the bus path that names it; their parts are not walked.
    std::map<QString, Ref> Lists(const Ref& object, int depth = 0) const
    {
        std::map<QString, Ref> lists;
        if (depth > 12)
            return lists;
        for (const Ref& child : Children(object)) {
            if (Role(child) == kRoleComboBox)
                lists[child.path] = child;
            else
                lists.merge(Lists(child, depth + 1));
        }
        return lists;
    }

private:
    static QString dbus() { return QStringLiteral("org.freedesktop.DBus"); }
    static QString accessible() { return QStringLiteral("org.a11y.atspi.Accessible"); }

    QDBusConnection Connection() const { return QDBusConnection(a11y_); }

    QDBusMessage Call(const Ref& object, const QString& interface, const QString& method,
                      const QVariantList& args = {}) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
        call.setArguments(args);
        return Connection().call(call, QDBus::Block, kCallMs);
    }

    // A reply whose first value is an array or a structure.
    static bool IsStructured(const QDBusMessage& reply)
    {
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
               reply.arguments().at(0).canConvert<QDBusArgument>();
    }

    static Ref ReadRef(const QDBusArgument& arg)
    {
        Ref ref;
        QDBusObjectPath path;
        arg.beginStructure();
        arg >> ref.service >> path;
        arg.endStructure();
        ref.path = path.path();
        return ref;
    }

    QString session_;
    QString a11y_;
};

} // namespace atspi
