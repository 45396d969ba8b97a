#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace plugins {

// One Notify call of org.freedesktop.Notifications, field for field.
struct NotifierRequest {
    QString appName;
    // The server's id of a notification to replace; 0 for a new one.
    quint32 replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    // Pairs of action key and label.
    QStringList actions;
    QVariantMap hints;
    // -1: the server decides.
    int expireTimeoutMs = -1;
};

// What the notification server reports; only for notifications this program showed, on the UI thread.
class NotifierListener {
public:
    virtual ~NotifierListener() = default;
    virtual void onNotifierActionInvoked(quint32 serverId, const QString& actionKey) {
        (void)serverId;
        (void)actionKey;
    }
    // The token the server gives for bringing a window forward; it comes before the action it is for.
    virtual void onNotifierActivationToken(quint32 serverId, const QString& token) {
        (void)serverId;
        (void)token;
    }
    virtual void onNotifierClosed(quint32 serverId, quint32 reason) {
        (void)serverId;
        (void)reason;
    }
    virtual void onNotifierReplied(quint32 serverId, const QString& text) {
        (void)serverId;
        (void)text;
    }
    // The service is being destroyed (the engine shuts down): forget it, call it no more.
    virtual void onNotifierGone() {}
};

// The desktop's notification server on the session bus. Every call is asynchronous: the answer
// comes in a later turn of the event loop, after the server replied or the call timed out.
class NotifierService {
public:
    static constexpr const char* serviceName = "notifier";

    using NotifyDone = std::function<void(quint32 serverId, const QString& error)>;
    using CapabilitiesDone = std::function<void(const QStringList& capabilities, const QString& error)>;

    virtual ~NotifierService() = default;
    // serverId is 0 and error names the failure when nothing was shown.
    virtual void notify(const NotifierRequest& request, NotifyDone done) = 0;
    virtual void closeNotification(quint32 serverId) = 0;
    virtual void capabilities(CapabilitiesDone done) = 0;
    // How long a call may wait for the server's answer.
    virtual void setCallTimeoutMs(int timeoutMs) = 0;
    virtual void addListener(NotifierListener* listener) = 0;
    virtual void removeListener(NotifierListener* listener) = 0;
};

} // namespace plugins
