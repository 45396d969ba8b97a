/*
 * Supplies the root store and the room backend that messenger models reach through global setters,
 * plus builders for JSON objects and room events. Constructing FakeRoot or FakeBackend registers
 * it, and destroying it clears the registration, so each must exist before the models use it and
 * only one of each should live at a time. Tests steer the answers by writing public fields and
 * read back counters and recorded arguments. A Gate can hold a user fetch suspended, which lets a
 * test look at the state while a request is still running.
 */
#pragma once

#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/room_backend.h"
#include "zanth_messenger/models/user.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QObject>
#include <QProperty>
#include <QSet>
#include <QString>
#include <QStringList>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace messenger_testing {

using namespace zanth::messenger;

// Malformed text and valid JSON with another top level, such as "[]", both end in
// std::invalid_argument, so a typo in a test literal fails loudly.
inline boost::json::object obj(std::string_view text) {
    boost::system::error_code ec;
    boost::json::value value = boost::json::parse(text, ec);
    if (ec || !value.is_object())
        throw std::invalid_argument("test JSON is not an object: " + std::string(text));
    return std::move(value.get_object());
}

// tests/data, from the one small file that knows the tree's place (test_data_dir.cpp), so that the
// test batches compile alike in every clone.
QString testDataDir();

// A fixture file under tests/data/messenger/.
inline boost::json::object fixture(const QString& name) {
    QFile file(testDataDir() + QStringLiteral("/messenger/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    // The view passed to obj() points into these bytes, so they stay in a local until parsing is
    // done.
    const QByteArray bytes = file.readAll();
    return obj(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The root store as the models read it; every value a property, so views follow changes.
class FakeRoot final : public MessengerRoot {
public:
    FakeRoot() { setMessengerRoot(this); }
    // Clears the registration whichever root is current, so a second FakeRoot that dies early
    // would leave the first one unregistered.
    ~FakeRoot() override { setMessengerRoot(nullptr); }

    QProperty<QString> me{QStringLiteral("@me:zanth.test")};
    QProperty<QMap<QString, RoomPtr>> rooms;
    QProperty<QStringList> archived;
    QProperty<std::optional<QString>> assistantRoomId;
    QProperty<QMap<QString, boost::json::object>> accountData;
    QProperty<QMap<QString, std::shared_ptr<MessengerPresence>>> presences;
    QProperty<QStringList> muteChanging;
    // The root store's own computed lists, set by the test.
    QProperty<QList<RoomPtr>> joined;
    QProperty<QList<RoomPtr>> channelRooms;
    QProperty<QSet<QString>> online;
    // A plain int, unlike the fields above: changing it notifies no binding.
    int timeoutMs = kDefaultRedactionTimeoutMs;

    // Assigns a changed copy of the whole map, because the property notifies on assignment. A room
    // with an id already present replaces the old one. The joined and channelRooms lists are not
    // touched, so a test that needs them fills them itself.
    void add(const RoomPtr& room) {
        auto all = rooms.value();
        all.insert(room->id(), room);
        rooms = all;
    }
    // Keeps presences and online in step for one user. They are assigned one after the other, so
    // an observer of the first change can still see the old id set. A user set offline keeps a
    // presence object, while one never mentioned has a null presence.
    void setOnline(const QString& userId, bool isOnline) {
        auto all = presences.value();
        // A new object on each call makes the new map differ from the old one, as shared pointers
        // compare by address.
        all.insert(userId, std::make_shared<MessengerPresence>(isOnline, 0, std::nullopt));
        presences = all;
        auto ids = online.value();
        if (isOnline)
            ids.insert(userId);
        else
            ids.remove(userId);
        online = ids;
    }

    QString currentUserId() const override { return me.value(); }
    // Takes the text after the last colon: "@me:zanth.test" gives "zanth.test".
    QString serverId() const override { return me.value().section(QLatin1Char(':'), -1); }
    QString favoriteRoomId() const override { return QStringLiteral("!me_favourites:zanth.test"); }
    // An unknown id gives a null RoomPtr.
    RoomPtr getRoomById(const QString& roomId) const override { return rooms.value().value(roomId); }
    bool isArchivedRoom(const QString& roomId) const override { return archived.value().contains(roomId); }
    QList<RoomPtr> joinedRooms() const override { return joined.value(); }
    QList<RoomPtr> channels() const override { return channelRooms.value(); }
    std::optional<QString> virtualAssistantRoomId() const override { return assistantRoomId.value(); }
    std::optional<boost::json::object> globalAccountData(const QString& type) const override {
        // The iterator below points into this local copy, so the copy must live until the value is
        // returned.
        const auto all = accountData.value();
        // Looks up by iterator so that a type stored with an empty object stays distinct from a
        // type that is absent.
        const auto it = all.constFind(type);
        if (it == all.constEnd())
            return std::nullopt;
        return *it;
    }
    std::shared_ptr<MessengerPresence> presence(const QString& userId) const override {
        return presences.value().value(userId);
    }
    QSet<QString> onlineUserIds() const override { return online.value(); }
    bool isMuteChanging(const QString& roomId) const override {
        return muteChanging.value().contains(roomId);
    }
    int redactionTimeoutMs() const override { return timeoutMs; }
    QString webLinkBase() const override { return QStringLiteral("https://portal.zanth.test"); }
    QUrl baseMatrixUri() const override { return QUrl(QStringLiteral("https://hs.zanth.test/_matrix")); }
    QString appName() const override { return QStringLiteral("zanth-test"); }
};

// Lets a test finish a request when it chooses: waiters resume when it opens.
class Gate {
public:
    struct Awaiter {
        Gate* gate;
        bool await_ready() const noexcept { return gate->m_open; }
        // The handle is kept without ownership: the suspended coroutine must still exist when
        // open() runs, and the gate must outlive the wait.
        void await_suspend(std::coroutine_handle<> handle) { gate->m_waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }
    void open() {
        // Set before anyone is resumed, so a coroutine that waits again at once passes straight
        // through.
        m_open = true;
        // Empties the member list before the loop. Resumed code runs inside open() and may close
        // the gate and wait again, which then appends to a fresh list and not to the one being
        // walked.
        const auto waiting = std::exchange(m_waiting, {});
        for (auto handle : waiting)
            handle.resume();
    }
    // Affects later waits only; coroutines already resumed carry on.
    void close() { m_open = false; }

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiting;
};

// The repository and cache as a room sees them: counts calls, answers from the test's tables.
class FakeBackend final : public RoomBackend {
public:
    FakeBackend() { setRoomBackend(this); }
    ~FakeBackend() override { setRoomBackend(nullptr); }

    int userFetches = 0;
    int participantFetches = 0;
    // Set: fetchUser waits for the gate to open.
    Gate* userGate = nullptr;
    // Fails by default, so a test that expects a user must replace it.
    std::function<zanth::LoadResult<User>(const QString&)> userAnswer = [](const QString&) {
        return zanth::LoadResult<User>::failure(QStringLiteral("Не удалось получить пользователя"));
    };
    zanth::LoadResult<QList<User>> participantsAnswer = zanth::LoadResult<QList<User>>::success({});
    zanth::LoadResult<QString> powerAnswer = zanth::LoadResult<QString>::success(QStringLiteral("$levels"));
    QList<boost::json::object> sentPowerLevels;
    QStringList removedEvents;

    QCoro::Task<zanth::LoadResult<QList<User>>> fetchRoomParticipants(QString) override {
        ++participantFetches;
        co_return participantsAnswer;
    }
    // The id is taken by value because the coroutine may be suspended at the gate after the
    // caller's argument is gone.
    QCoro::Task<zanth::LoadResult<User>> fetchUser(QString, QString userId) override {
        // Counted before the gate, so a test sees the request while it is still waiting.
        ++userFetches;
        // Read once on entry: clearing userGate later does not release a fetch that already waits.
        if (userGate) {
            auto opened = userGate->wait();
            co_await opened;
        }
        // Called after the gate, so an answer replaced during the wait is the one returned.
        co_return userAnswer(userId);
    }
    QCoro::Task<zanth::LoadResult<QString>> setRoomPowerLevels(boost::json::object content,
                                                               QString) override {
        // Recorded whatever powerAnswer says, so a refused change can be checked too.
        sentPowerLevels.append(std::move(content));
        co_return powerAnswer;
    }
    QCoro::Task<zanth::LoadResult<bool>> setTyping(bool, QString, std::optional<int>, QString) override {
        co_return zanth::LoadResult<bool>::success(true);
    }
    void removeCachedEventId(const QString&, const QString& eventId) override {
        removedEvents.append(eventId);
    }
};

// A member event of the room.
inline Event memberEvent(const QString& roomId, const QString& userId,
                         const QString& membership = QStringLiteral("join"), const QString& name = {},
                         const QString& userType = {}) {
    boost::json::object content;
    content["membership"] = zanth::json::fromQString(membership);
    // Empty name and type leave their keys out, so the content looks like an event that never
    // carried them.
    if (!name.isEmpty())
        content["displayname"] = zanth::json::fromQString(name);
    if (!userType.isEmpty())
        content["user_type"] = zanth::json::fromQString(userType);
    EventInit init;
    init.type = QStringLiteral("m.room.member");
    init.content = std::move(content);
    // Derived from the user alone, so two member events of one user share an id, even in different
    // rooms.
    init.eventId = QStringLiteral("$member-") + userId;
    init.senderId = userId;
    init.stateKey = userId;
    init.roomId = roomId;
    init.originServerTsMs = 1'700'000'000'000;
    return Event(std::move(init));
}

inline Event stateEvent(const QString& roomId, const QString& type, boost::json::object content,
                        const QString& stateKey = {}) {
    EventInit init;
    init.type = type;
    init.content = std::move(content);
    // Derived from the type alone: two "m.room.name" events both get "$state-m.room.name".
    init.eventId = QStringLiteral("$state-") + type;
    init.senderId = QStringLiteral("@admin:zanth.test");
    init.stateKey = stateKey;
    init.roomId = roomId;
    init.originServerTsMs = 1'700'000'000'000;
    return Event(std::move(init));
}

} // namespace messenger_testing
