/*
 * Keeps a folder's four settings as bindable properties and works out its room list from them
 * through a binding made on demand. The first call of rooms(), bindableRooms() or toString()
 * creates that binding; from then on a change of the settings it read, or of the room lists behind
 * messengerRoot(), makes it run again. sameFolder() compares the settings alone and does not
 * create it.
 */
#include "messenger_folder.h"

#include "messenger_root.h"
#include "room.h"
#include "zanth_messenger/utils/binding_guard.h"

#include <QSet>

#include <utility>

namespace zanth::messenger {

MessengerFolder::MessengerFolder(QString name, QStringList roomIds, bool isChannels, bool isUnmodifiable,
                                 QObject* parent)
    : QObject(parent) {
    m_name.setValueBypassingBindings(std::move(name));
    m_roomIds.setValueBypassingBindings(std::move(roomIds));
    m_isChannels.setValueBypassingBindings(isChannels);
    m_isUnmodifiable.setValueBypassingBindings(isUnmodifiable);
}

MessengerFolder::~MessengerFolder() = default;

QProperty<QList<std::shared_ptr<Room>>>& MessengerFolder::roomsProperty() const {
    if (!m_rooms) {
        m_rooms = std::make_unique<QProperty<QList<std::shared_ptr<Room>>>>();
        m_rooms->setBinding([this, first = true]() mutable {
            // Only the first evaluation reserves, and it does so before the binding reads a
            // property.
            if (std::exchange(first, false))
                reserveBindingDependencies();
            // Read first: a channels folder returns before touching m_roomIds, so it does not
            // depend on the ids.
            if (m_isChannels.value())
                return messengerRoot().channels();
            // Looked up by hash: every folder is worked out again for each applied reply, over
            // thousands of joined rooms.
            const QStringList list = m_roomIds.value();
            const QSet<QString> ids(list.cbegin(), list.cend());
            QList<std::shared_ptr<Room>> out;
            // With no ids the joined rooms are not read, so changes to them do not run this
            // binding again.
            if (ids.isEmpty())
                return out;
            // Ids [b, a, x] over joined rooms a, b, c give a, b: x is dropped.
            for (const auto& room : messengerRoot().joinedRooms()) {
                if (ids.contains(room->id()))
                    out.append(room);
            }
            return out;
        });
    }
    return *m_rooms;
}

QList<std::shared_ptr<Room>> MessengerFolder::rooms() const {
    return roomsProperty().value();
}

QBindable<QList<std::shared_ptr<Room>>> MessengerFolder::bindableRooms() const {
    return QBindable<QList<std::shared_ptr<Room>>>(&roomsProperty());
}

// The order of roomIds counts: [a, b] and [b, a] are different folders.
bool MessengerFolder::sameFolder(const MessengerFolder& other) const {
    return name() == other.name() && roomIds() == other.roomIds() && isChannels() == other.isChannels() &&
           isUnmodifiable() == other.isUnmodifiable();
}

QString MessengerFolder::toString() const {
    QStringList roomIdsText;
    for (const auto& room : rooms())
        roomIdsText.append(room->id());
    const auto flag = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("name: ") + name() + QStringLiteral(",\nroomIds: [") +
           roomIds().join(QStringLiteral(", ")) + QStringLiteral("],\nisChannels: ") + flag(isChannels()) +
           QStringLiteral(",\nisUnmodifiable: ") + flag(isUnmodifiable()) + QStringLiteral(",\nrooms: [") +
           roomIdsText.join(QStringLiteral(", ")) + QStringLiteral("]\n    ");
}

} // namespace zanth::messenger
