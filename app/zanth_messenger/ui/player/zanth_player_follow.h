#pragma once

#include <QObject>
#include <QPropertyNotifier>

#include <functional>
#include <vector>

namespace zanth::messenger {

class MessengerMediasState;

// Runs a callback whenever the app-wide player's current media or its playing, position, speed
// or repeat change, following the new media's player when another one becomes current.
class PlayerFollow : public QObject {
    Q_OBJECT
public:
    PlayerFollow(MessengerMediasState& medias, std::function<void()> changed, QObject* parent);

    // Follows the current media's player again (it is made on the media's first play).
    void refollow();

private:
    MessengerMediasState& m_medias;
    std::function<void()> m_changed;
    std::vector<QPropertyNotifier> m_notifiers;
};

} // namespace zanth::messenger
