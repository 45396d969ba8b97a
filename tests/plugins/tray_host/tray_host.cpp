// A minimal StatusNotifierItem tray for tests: it owns the watcher service, acts as the one host,
// and lets a test read what the registered item shows and press it, over an interface of its own.
//
//   tray_host -- <program> [arguments...]
//
// runs the program once the tray is up and exits with its exit code.

#include "tray_host_protocol.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDateTime>
#include <QProcess>
#include <QTextStream>

#include <optional>

namespace {

constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* watcherPath = "/StatusNotifierWatcher";
constexpr const char* itemInterface = "org.kde.StatusNotifierItem";
constexpr const char* menuInterface = "com.canonical.dbusmenu";
constexpr int callTimeoutMs = 5000;

struct Item {
    QString service;
    QString path;
    QString id() const { return service + path; }
};

struct MenuEntry {
    int id = 0;
    QString type;
    QString label;
};

void fail(const QString& text) {
    QTextStream(stderr) << "tray_host: " << text << Qt::endl;
}

// A dbusmenu layout node is (ia{sv}av), its children are variants holding nodes.
void readMenuNode(const QDBusArgument& node, QList<MenuEntry>& entries, bool isRoot) {
    int id = 0;
    QVariantMap properties;
    node.beginStructure();
    node >> id >> properties;
    if (!isRoot) {
        const bool visible = properties.value(QStringLiteral("visible"), true).toBool();
        if (visible)
            entries.append({id,
                            properties.value(QStringLiteral("type"), QStringLiteral("standard")).toString(),
                            properties.value(QStringLiteral("label")).toString()});
    }
    node.beginArray();
    while (!node.atEnd()) {
        QDBusVariant child;
        node >> child;
        readMenuNode(child.variant().value<QDBusArgument>(), entries, false);
    }
    node.endArray();
    node.endStructure();
}

// a(iiay): the number of images and a digest of their pixels.
std::pair<int, QByteArray> readPixmaps(const QDBusArgument& pixmaps) {
    int count = 0;
    if (pixmaps.currentSignature() != QLatin1String("a(iiay)"))
        return {0, {}};
    QCryptographicHash digest(QCryptographicHash::Sha1);
    pixmaps.beginArray();
    while (!pixmaps.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray argb;
        pixmaps.beginStructure();
        pixmaps >> width >> height >> argb;
        pixmaps.endStructure();
        if (width > 0 && height > 0 && !argb.isEmpty()) {
            ++count;
            digest.addData(argb);
        }
    }
    pixmaps.endArray();
    return {count, count > 0 ? digest.result().toHex() : QByteArray()};
}

class TrayHost final : public QObject {
    Q_OBJECT
public:
    explicit TrayHost(QDBusConnection bus) : m_bus(std::move(bus)) {
        m_itemWatcher.setConnection(m_bus);
        m_itemWatcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(&m_itemWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &TrayHost::dropService);
    }

    QStringList itemIds() const {
        QStringList ids;
        for (const Item& item : m_items)
            ids.append(item.id());
        return ids;
    }

    void registerItem(const QString& serviceOrPath, const QDBusMessage& message) {
        // Items name either their service (object at the usual path) or just their object path.
        Item item;
        if (serviceOrPath.startsWith(QLatin1Char('/'))) {
            item = {message.service(), serviceOrPath};
        } else {
            item = {serviceOrPath, QStringLiteral("/StatusNotifierItem")};
        }
        if (item.service.isEmpty()) {
            fail(QStringLiteral("item without a service: ") + serviceOrPath);
            return;
        }
        if (itemIds().contains(item.id()))
            return;
        m_items.append(item);
        m_itemWatcher.addWatchedService(item.service);
        emit itemRegistered(item.id());
    }

    QVariantMap describe() const {
        QVariantMap description;
        const std::optional<Item> item = firstItem();
        if (!item)
            return description;
        description[QString::fromLatin1(trayhost::keyItem)] = item->id();
        for (const char* name : {"Id", "Title", "Status", "IconName"})
            description[QString::fromLatin1(name)] = property(*item, name).toString();
        description[QString::fromLatin1(trayhost::keyItemIsMenu)] = property(*item, "ItemIsMenu").toBool();

        const auto [pixmapCount, pixmapDigest] =
            readPixmaps(property(*item, "IconPixmap").value<QDBusArgument>());
        description[QString::fromLatin1(trayhost::keyIconPixmaps)] = pixmapCount;
        description[QString::fromLatin1(trayhost::keyIconDigest)] = QString::fromLatin1(pixmapDigest);

        // (sa(iiay)ss): icon name, images, title, body.
        const QVariant toolTip = property(*item, "ToolTip");
        if (toolTip.canConvert<QDBusArgument>() &&
            toolTip.value<QDBusArgument>().currentSignature() == QLatin1String("(sa(iiay)ss)")) {
            const QDBusArgument argument = toolTip.value<QDBusArgument>();
            QString iconName;
            QString title;
            QString body;
            argument.beginStructure();
            argument >> iconName;
            readPixmaps(argument);
            argument >> title >> body;
            argument.endStructure();
            description[QString::fromLatin1(trayhost::keyToolTipTitle)] = title;
            description[QString::fromLatin1(trayhost::keyToolTipBody)] = body;
        }

        const QString menuPath = property(*item, "Menu").value<QDBusObjectPath>().path();
        description[QString::fromLatin1(trayhost::keyMenuPath)] = menuPath;
        QStringList labels;
        for (const MenuEntry& entry : menu(*item, menuPath))
            labels.append(entry.type == QLatin1String("separator") ? QStringLiteral("-") : entry.label);
        description[QString::fromLatin1(trayhost::keyMenuLabels)] = labels;
        return description;
    }

    QString press(const QString& method, int x, int y) const {
        const std::optional<Item> item = firstItem();
        if (!item)
            return QStringLiteral("no item");
        QDBusMessage call = QDBusMessage::createMethodCall(item->service, item->path,
                                                           QString::fromLatin1(itemInterface), method);
        call << x << y;
        return errorOf(m_bus.call(call, QDBus::Block, callTimeoutMs));
    }

    QString clickMenuItem(const QString& label) const {
        const std::optional<Item> item = firstItem();
        if (!item)
            return QStringLiteral("no item");
        const QString menuPath = property(*item, "Menu").value<QDBusObjectPath>().path();
        for (const MenuEntry& entry : menu(*item, menuPath)) {
            if (entry.label != label)
                continue;
            QDBusMessage call = QDBusMessage::createMethodCall(item->service, menuPath,
                                                               QString::fromLatin1(menuInterface), "Event");
            call << entry.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
                 << static_cast<uint>(QDateTime::currentSecsSinceEpoch());
            return errorOf(m_bus.call(call, QDBus::Block, callTimeoutMs));
        }
        return QStringLiteral("no menu item labelled ") + label;
    }

signals:
    void itemRegistered(const QString& id);
    void itemUnregistered(const QString& id);

private:
    static QString errorOf(const QDBusMessage& reply) {
        return reply.type() == QDBusMessage::ErrorMessage
                   ? reply.errorName() + QStringLiteral(": ") + reply.errorMessage()
                   : QString();
    }

    std::optional<Item> firstItem() const {
        if (m_items.isEmpty())
            return std::nullopt;
        return m_items.first();
    }

    QVariant property(const Item& item, const char* name) const {
        QDBusMessage call = QDBusMessage::createMethodCall(
            item.service, item.path, QStringLiteral("org.freedesktop.DBus.Properties"), "Get");
        call << QString::fromLatin1(itemInterface) << QString::fromLatin1(name);
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    QList<MenuEntry> menu(const Item& item, const QString& menuPath) const {
        QList<MenuEntry> entries;
        if (menuPath.isEmpty() || menuPath == QLatin1String("/NO_DBUSMENU"))
            return entries;
        QDBusMessage call = QDBusMessage::createMethodCall(item.service, menuPath,
                                                           QString::fromLatin1(menuInterface), "GetLayout");
        call << 0 << -1 << QStringList();
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) {
            fail(QStringLiteral("GetLayout failed: ") + errorOf(reply));
            return entries;
        }
        readMenuNode(reply.arguments().at(1).value<QDBusArgument>(), entries, true);
        return entries;
    }

    void dropService(const QString& service) {
        for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
            if (m_items.at(i).service != service)
                continue;
            const QString id = m_items.at(i).id();
            m_items.removeAt(i);
            emit itemUnregistered(id);
        }
        m_itemWatcher.removeWatchedService(service);
    }

    QDBusConnection m_bus;
    QDBusServiceWatcher m_itemWatcher;
    QList<Item> m_items;
};

class WatcherAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    WatcherAdaptor(QObject* parent, TrayHost* host) : QDBusAbstractAdaptor(parent), m_host(host) {
        connect(host, &TrayHost::itemRegistered, this, &WatcherAdaptor::StatusNotifierItemRegistered);
        connect(host, &TrayHost::itemUnregistered, this, &WatcherAdaptor::StatusNotifierItemUnregistered);
    }
    QStringList registeredItems() const { return m_host->itemIds(); }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        m_host->registerItem(service, message);
    }
    // This program is the only host; others are accepted and ignored.
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& id);
    void StatusNotifierItemUnregistered(const QString& id);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    TrayHost* m_host;
};

class ControlAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.lumo.TestTrayHost")
public:
    ControlAdaptor(QObject* parent, TrayHost* host) : QDBusAbstractAdaptor(parent), m_host(host) {}

public slots:
    QStringList Items() { return m_host->itemIds(); }
    QVariantMap Describe() { return m_host->describe(); }
    // Each press answers an empty text, or why it failed.
    QString Activate(int x, int y) { return m_host->press(QStringLiteral("Activate"), x, y); }
    QString ContextMenu(int x, int y) { return m_host->press(QStringLiteral("ContextMenu"), x, y); }
    QString ClickMenuItem(const QString& label) { return m_host->clickMenuItem(label); }

private:
    TrayHost* m_host;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--"))
        arguments.removeFirst();
    if (arguments.isEmpty()) {
        fail(QStringLiteral("usage: tray_host -- <program> [arguments...]"));
        return 2;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fail(QStringLiteral("no session bus (run under dbus-run-session)"));
        return 2;
    }
    TrayHost host(bus);
    QObject watcherObject;
    new WatcherAdaptor(&watcherObject, &host);
    QObject controlObject;
    new ControlAdaptor(&controlObject, &host);
    // Objects before names: a client may ask the moment the name appears.
    if (!bus.registerObject(QString::fromLatin1(watcherPath), &watcherObject) ||
        !bus.registerObject(QString::fromLatin1(trayhost::controlPath), &controlObject)) {
        fail(QStringLiteral("cannot export the objects"));
        return 2;
    }
    const QString hostService = QStringLiteral("org.kde.StatusNotifierHost-%1").arg(app.applicationPid());
    if (!bus.registerService(QString::fromLatin1(watcherService)) || !bus.registerService(hostService)) {
        fail(QStringLiteral("another tray owns the watcher name: ") + bus.lastError().message());
        return 2;
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(trayhost::environmentVariable),
                       QString::fromLatin1(trayhost::controlService));
    child.setProcessEnvironment(environment);
    int exitCode = 0;
    QObject::connect(&child, &QProcess::finished, &app, [&](int code, QProcess::ExitStatus status) {
        exitCode = status == QProcess::NormalExit ? code : 128;
        app.quit();
    });
    QObject::connect(&child, &QProcess::errorOccurred, &app, [&](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        fail(QStringLiteral("cannot start ") + arguments.first());
        exitCode = 127;
        app.quit();
    });
    child.start(arguments.first(), arguments.mid(1));
    app.exec();
    return exitCode;
}

#include "tray_host.moc"
