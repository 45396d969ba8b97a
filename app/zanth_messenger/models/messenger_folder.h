#pragma once

#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <memory>

namespace zanth::messenger {

class Room;

// A folder of rooms as the folder tabs show it.
class MessengerFolder : public QObject {
    Q_OBJECT
public:
    MessengerFolder(QString name, QStringList roomIds, bool isChannels = false, bool isUnmodifiable = false,
                    QObject* parent = nullptr);
    ~MessengerFolder() override;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QBindable<QString> bindableName() { return &m_name; }
    QStringList roomIds() const { return m_roomIds; }
    void setRoomIds(const QStringList& ids) { m_roomIds = ids; }
    QBindable<QStringList> bindableRoomIds() { return &m_roomIds; }
    bool isChannels() const { return m_isChannels; }
    QBindable<bool> bindableIsChannels() { return &m_isChannels; }
    bool isUnmodifiable() const { return m_isUnmodifiable; }
    QBindable<bool> bindableIsUnmodifiable() { return &m_isUnmodifiable; }

    // All channels for the channels folder; otherwise the joined rooms named by roomIds, in the
    // joined rooms' order. Bound on the first read.
    QList<std::shared_ptr<Room>> rooms() const;
    QBindable<QList<std::shared_ptr<Room>>> bindableRooms() const;

    bool sameFolder(const MessengerFolder& other) const;
    QString toString() const;

private:
    QProperty<QList<std::shared_ptr<Room>>>& roomsProperty() const;

    QProperty<QString> m_name;
    QProperty<QStringList> m_roomIds;
    QProperty<bool> m_isChannels{false};
    QProperty<bool> m_isUnmodifiable{false};
    mutable std::unique_ptr<QProperty<QList<std::shared_ptr<Room>>>> m_rooms;
};

} // namespace zanth::messenger
