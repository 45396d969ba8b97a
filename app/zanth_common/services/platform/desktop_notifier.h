#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace engine {
class Engine;
}

namespace zanth {

// One notification for the desktop's notification server.
struct DesktopNotifierRequest {
    QString appName;
    // The server's id of the notification this one replaces; 0 for a new one.
    quint32 replacesId = 0;
    QString summary;
    QString body;
    // Pairs of action key and label.
    QStringList actions;
    QVariantMap hints;
};

// What the notification server reports of the notifications this program showed.
class DesktopNotifierListener {
public:
    virtual ~DesktopNotifierListener() = default;
    virtual void onActionInvoked(quint32 serverId, const QString& actionKey) {
        (void)serverId;
        (void)actionKey;
    }
    // Comes before the action it belongs to: the window hands it on when it asks to come forward.
    virtual void onActivationToken(quint32 serverId, const QString& token) {
        (void)serverId;
        (void)token;
    }
    virtual void onClosed(quint32 serverId) { (void)serverId; }
    virtual void onReplied(quint32 serverId, const QString& text) {
        (void)serverId;
        (void)text;
    }
};

// The desktop notification server as the application uses it; the host's notifier plug-in serves
// it. Nothing here waits: answers come back in a later turn of the event loop.
class DesktopNotifier {
public:
    using NotifyDone = std::function<void(quint32 serverId, const QString& error)>;
    using CapabilitiesDone = std::function<void(const QStringList& capabilities, const QString& error)>;

    virtual ~DesktopNotifier() = default;
    // serverId is 0 and error names the failure when nothing was shown.
    virtual void notify(const DesktopNotifierRequest& request, NotifyDone done) = 0;
    virtual void close(quint32 serverId) = 0;
    virtual void capabilities(CapabilitiesDone done) = 0;
    virtual void addListener(DesktopNotifierListener* listener) = 0;
    virtual void removeListener(DesktopNotifierListener* listener) = 0;
};

// The host's notifier, or one whose every call fails when the host publishes none.
std::shared_ptr<DesktopNotifier> makePlatformDesktopNotifier(engine::Engine* engine);

} // namespace zanth
