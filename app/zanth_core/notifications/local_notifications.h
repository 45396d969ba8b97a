#pragma once

#include "zanth_common/services/platform/desktop_notifier.h"
#include "zanth_common/utils/completer.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zanth {

class Tray;

// What the user did with a shown notification.
struct NotificationTap {
    int id = 0;
    // "default" for a click; "replyAction" for an inline reply, with the typed text in input.
    QString actionId;
    QString input;
    QString payload;
    // What the notification server gave for bringing the window forward; empty when it gave none.
    QString activationToken;
};

// The program's local notifications on the desktop: our own integer ids over the server's, which
// the server does not list. A second show under an id replaces the first on the server; where the
// server is missing or fails, the tray shows a message; without either, one log line says so.
class LocalNotifications : public QObject, private DesktopNotifierListener {
    Q_OBJECT
public:
    static inline const QString kDefaultAction = QStringLiteral("default");
    static inline const QString kReplyAction = QStringLiteral("replyAction");

    struct Options {
        // The payload text handed back with a tap.
        QString payload;
        // Offered only where the server lists "inline-reply".
        bool withReply = false;
        // More ids the notification answers to (activeIds, cancel).
        QList<int> aliases;
        // Called for a click or a reply; none: taps are dropped.
        std::function<void(const NotificationTap&)> onTap;
    };

    LocalNotifications(std::shared_ptr<DesktopNotifier> notifier, std::shared_ptr<Tray> tray, QString appName,
                       QObject* parent = nullptr);
    ~LocalNotifications() override;

    // Asks the server what it offers; later calls only wait for the first.
    QCoro::Task<void> initialize();
    bool isInitialized() const { return m_initialized; }
    QStringList capabilities() const { return m_capabilities; }
    bool hasInlineReply() const;
    bool hasBodyMarkup() const;

    void show(int id, const QString& title, const QString& body, Options options);
    void show(int id, const QString& title, const QString& body);
    // The ids (with their aliases) of the notifications the server shows now.
    QList<int> activeIds() const;
    // Withdraws the notification that has this id or alias; nothing when none has it.
    void cancel(int id);
    // Points the shared helpers' notification hooks at this object.
    void installScreenHooks();

Q_SIGNALS:
    // A Notify call came back: shown on the server, or not (then the tray or nothing).
    void notifyFinished(int id, bool shown);

private:
    struct Entry {
        quint32 serverId = 0;
        // Moves with every show under the id: an answer to an older show does not count.
        quint64 generation = 0;
        Options options;
        // Given by the server just before the action it belongs to; used once.
        QString activationToken;
    };

    void onActivationToken(quint32 serverId, const QString& token) override;
    void onActionInvoked(quint32 serverId, const QString& actionKey) override;
    void onClosed(quint32 serverId) override;
    void onReplied(quint32 serverId, const QString& text) override;
    void onNotifyAnswer(int id, quint64 generation, const QString& title, const QString& body,
                        quint32 serverId, const QString& error);
    void showInTray(const QString& title, const QString& body);
    void forget(int id);
    int resolve(int idOrAlias) const;
    void tap(quint32 serverId, const QString& actionId, const QString& input);

    std::shared_ptr<DesktopNotifier> m_notifier;
    std::shared_ptr<Tray> m_tray;
    QString m_appName;
    QStringList m_capabilities;
    bool m_initialized = false;
    std::shared_ptr<Completer> m_capabilitiesKnown;
    bool m_asked = false;
    quint64 m_generation = 0;
    QHash<int, Entry> m_entries;
    QHash<quint32, int> m_byServerId;
    QHash<int, int> m_aliases;
};

} // namespace zanth
