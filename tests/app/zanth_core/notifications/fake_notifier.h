/*
 * Plays the notification server in memory. A test sets the answer mode, lets the code call
 * notify(), runs settleNotifications() so that the reply arrives, and then acts for the user or
 * the server through invoke(), token(), reply() or closedByServer() with the id that was given
 * out. The mode is read when the call is made, so changing it does not affect replies already
 * queued.
 */
#pragma once

// A notification server stand-in for offscreen tests: it records every Notify and answers as the
// test chooses, always in a later turn of the event loop, as the bus does.

#include "zanth_common/services/platform/desktop_notifier.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace notif_testing {

class FakeDesktopNotifier final : public zanth::DesktopNotifier {
public:
    enum class Answer { show, fail, never };

    void notify(const zanth::DesktopNotifierRequest& request, NotifyDone done) override {
        requests.push_back(request);
        if (answer == Answer::never) {
            // The callback is kept, not dropped, so a test can still answer it later.
            unanswered.push_back(std::move(done));
            return;
        }
        // A replacement keeps its id and a new notification gets the next one: the first is 1, and
        // a request replacing 1 is answered with 1 again while lastServerId stays put. Zero means
        // failure.
        const quint32 id =
            answer == Answer::show ? (request.replacesId ? request.replacesId : ++lastServerId) : 0;
        QTimer::singleShot(0, [done = std::move(done), id] {
            if (done)
                done(id, id ? QString() : QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"));
        });
    }
    void close(quint32 serverId) override { closed.push_back(serverId); }
    void capabilities(CapabilitiesDone done) override {
        QTimer::singleShot(0, [done = std::move(done), caps = caps, ok = answer != Answer::fail] {
            done(ok ? caps : QStringList(), ok ? QString() : QStringLiteral("no server"));
        });
    }
    void addListener(zanth::DesktopNotifierListener* l) override { listeners.push_back(l); }
    void removeListener(zanth::DesktopNotifierListener* l) override { std::erase(listeners, l); }

    void invoke(quint32 serverId, const QString& key) {
        // Walks a copy, so a listener may remove itself or others from within the callback without
        // upsetting the loop.
        for (auto* l : std::vector(listeners))
            l->onActionInvoked(serverId, key);
    }
    void token(quint32 serverId, const QString& activationToken) {
        for (auto* l : std::vector(listeners))
            l->onActivationToken(serverId, activationToken);
    }
    void reply(quint32 serverId, const QString& text) {
        for (auto* l : std::vector(listeners))
            l->onReplied(serverId, text);
    }
    void closedByServer(quint32 serverId) {
        for (auto* l : std::vector(listeners))
            l->onClosed(serverId);
    }

    QStringList caps;
    Answer answer = Answer::show;
    quint32 lastServerId = 0;
    QList<zanth::DesktopNotifierRequest> requests;
    QList<quint32> closed;
    std::vector<NotifyDone> unanswered;
    std::vector<zanth::DesktopNotifierListener*> listeners;
};

// Lets the answers queued for the next turns arrive.
inline void settleNotifications() {
    // Several rounds, because handling one answer may lead to another call whose answer is queued
    // in turn.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace notif_testing
