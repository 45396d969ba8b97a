#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The homeserver's world in memory: users, rooms with their event streams and state, and what each
// user keeps (account data, receipts, tags, push rules, folders, white list, filters, media).
namespace teststand::homeserver {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// A refusal that the routes answer as {"errcode", "error"} with this status.
class MatrixError : public std::runtime_error {
public:
    MatrixError(int status, std::string errcode, const std::string& message)
        : std::runtime_error(message), status_(status), errcode_(std::move(errcode)) {}
    int status() const { return status_; }
    const std::string& errcode() const { return errcode_; }

private:
    int status_;
    std::string errcode_;
};

struct StoredEvent {
    object event; // type, content, sender, origin_server_ts, event_id, room_id, state_key, redacts
    std::int64_t pos = 0;
    std::string txnId;
    std::optional<object> prevContent; // of the state event this one replaced
    std::optional<std::size_t> redactedBy;
    bool outlier = false; // a stripped copy (never in a timeline)
};

struct Room {
    std::string id;
    std::vector<std::size_t> timeline;                                         // indices into World::events
    std::map<std::string, std::size_t> state;                                  // type + '\x1f' + state key
    std::map<std::string, std::map<std::string, std::int64_t>> accountDataPos; // user → type → pos
    std::map<std::string, object> accountData;                                 // user → type → content
    std::map<std::string, std::pair<std::string, std::int64_t>> receipts;      // user → (event id, ts)
    std::map<std::string, std::int64_t> receiptPos;    // user → pos of the last write
    std::map<std::string, std::int64_t> typingUntilMs; // user → expiry
    std::int64_t typingPos = 0;
    std::string visibility = "private";
    std::map<std::string, bool> threadAllowed; // event id → allowed
    std::int64_t lastPos = 0;
    bool deleted = false;
};

struct User {
    std::string id;
    std::string login;
    std::string displayName;
    std::string avatarUrl;
    std::string userType = "base";
    std::string regionalUnit;
    std::string usualUnit;
    std::string title;
    object accountData; // type → content
    std::map<std::string, std::int64_t> accountDataPos;
    std::string presence = "offline";
    std::string statusMsg;
    std::int64_t lastActiveMs = 0;
    std::int64_t presencePos = 0;
    std::vector<std::string> whitelist;
    object folders; // name → {"folders", "is_channels", "unmodifiable"}, in insertion order
    std::map<std::string, value> filters;
};

struct InviteLink {
    std::string id;
    std::string roomId;
    std::string creator;
    std::optional<std::int64_t> expiresMs;
};

struct Media {
    std::string bytes;
    std::string contentType;
    std::string fileName;
};

// What a sync request asks for.
struct SyncRequest {
    std::string since; // empty: initial
    bool fullState = false;
    std::optional<value> filter;
};

struct SyncResult {
    object reply;
    bool empty = false; // nothing new since the token
};

class World {
public:
    explicit World(std::function<std::int64_t()> nowMs = {});

    // Replaces everything with the world described by the document (fixtures/homeserver/world.json).
    void load(const object& document);
    // Everything the world holds, for a stand that keeps its state across runs; restore() takes
    // what dump() gave and throws std::runtime_error for anything else, leaving the world as it was.
    object dump() const;
    void restore(const object& dumped);
    const std::string& serverName() const { return serverName_; }
    const object& config() const { return config_; }
    // The given members replace those of the server's settings.
    void patchConfig(const object& members) {
        for (const auto& member : members)
            config_[member.key()] = member.value();
    }
    std::int64_t nowMs() const;
    std::int64_t position() const { return pos_; }

    // "@" + the login with "@" as "_" + ":" + the server name.
    std::string userIdForLogin(std::string_view login) const;
    // The user of a login, made (with saved-messages and assistant rooms) on first sight.
    User& userForLogin(std::string_view login);
    // The company's directory (the user service's employee records): each employee's user is made
    // now, named as the directory names them unless the world's own profiles say otherwise, so a
    // colleague who never signed in can be found and written to.
    void addDirectoryUsers(const array& employees);
    User* findUser(std::string_view userId);
    const std::map<std::string, User>& users() const { return users_; }
    const std::string& serviceChannelId() const { return serviceChannelId_; }

    Room* findRoom(std::string_view roomId);
    Room& room(std::string_view roomId); // throws M_NOT_FOUND / M_FORBIDDEN for unknown or deleted rooms
    const std::map<std::string, Room>& rooms() const { return rooms_; }
    std::optional<std::string> membership(const Room& room, std::string_view userId) const;
    int powerLevel(const Room& room, std::string_view userId) const;
    const StoredEvent* stateEvent(const Room& room, std::string_view type, std::string_view stateKey) const;
    const StoredEvent* findEvent(std::string_view eventId) const;
    std::vector<StoredEvent>& events() { return events_; }

    // Room operations; each checks membership and power levels and throws MatrixError.
    std::string createRoom(const std::string& creator, const object& body);
    // originServerTsMs: the event's time as a test sets it; by default the world's clock.
    std::string send(const std::string& sender, const std::string& roomId, const std::string& type,
                     const object& content, const std::string& txnId = {},
                     std::optional<std::int64_t> originServerTsMs = std::nullopt);
    std::string sendState(const std::string& sender, const std::string& roomId, const std::string& type,
                          const std::string& stateKey, const object& content);
    std::string redact(const std::string& sender, const std::string& roomId, const std::string& eventId,
                       const object& body, const std::string& txnId);
    void invite(const std::string& sender, const std::string& roomId, const std::string& target);
    void kick(const std::string& sender, const std::string& roomId, const std::string& target,
              const std::optional<std::string>& reason);
    // Anyone may be banned, in the room or not; a ban stops joins until it is lifted.
    void ban(const std::string& sender, const std::string& roomId, const std::string& target,
             const std::optional<std::string>& reason);
    void join(const std::string& userId, const std::string& roomId);
    void leave(const std::string& userId, const std::string& roomId);
    void deleteRoom(const std::string& sender, const std::string& roomId);
    void setThreadAllowed(const std::string& sender, const std::string& roomId, const std::string& eventId,
                          bool allowed);
    void setTyping(const std::string& userId, const std::string& roomId, bool typing, std::int64_t timeoutMs);
    void setReceipt(const std::string& userId, const std::string& roomId, const std::string& eventId);
    void setRoomAccountData(const std::string& userId, const std::string& roomId, const std::string& type,
                            object content);
    void setAccountData(const std::string& userId, const std::string& type, object content);
    void setPresence(const std::string& userId, const std::string& presence, const std::string& statusMsg);
    void touch(const std::string& userId); // a request from the user: online now

    // Aliases and the public directory.
    std::optional<std::string> roomForAlias(std::string_view alias) const;
    void setAlias(const std::string& alias, const std::string& roomId);
    bool removeAlias(const std::string& alias);
    std::vector<std::string> aliasesOf(std::string_view roomId) const;

    // Links, media and push rules.
    std::string generateLink(const std::string& sender, const std::string& roomId,
                             std::optional<std::int64_t> expiresMs);
    const InviteLink* findLink(std::string_view linkId) const;
    std::string joinByLink(const std::string& userId, const std::string& linkId);
    std::string storeMedia(Media media);
    const Media* findMedia(std::string_view serverName, std::string_view mediaId) const;
    object& pushRules(const std::string& userId); // the "global" rule set inside m.push_rules
    void pushRulesChanged(const std::string& userId);

    // The event as the viewer reads it: unsigned data with age, the sender's transaction id, the
    // server's aggregations (reactions, votes, thread, edit), redacted_because and prev_content.
    object clientEvent(const StoredEvent& stored, const std::string& viewer, bool withRoomId = true) const;
    object strippedState(const StoredEvent& stored) const;

    SyncResult sync(const std::string& userId, const SyncRequest& request);
    // Whether the user was a member of the room at that position of the event stream.
    bool joinedAt(const Room& room, const std::string& userId, std::int64_t pos) const;
    object roomSection(const std::string& userId, const Room& room, std::int64_t since, bool fullState,
                       const value* roomFilter);

    // Data-leak words: a send whose content holds one (any case) is refused with 400 DLP-E0004.
    void setLeakWords(std::vector<std::string> words) { leakWords_ = std::move(words); }
    bool containsLeakWord(const value& content) const;

    // Change listeners (the waiting syncs).
    void onChange(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    std::string newEventId();

private:
    std::int64_t bump();
    // Drops the typing notices whose time-out has passed, as news for the next sync.
    void endLapsedTyping();
    std::size_t append(Room& room, object event, const std::string& txnId = {});
    std::string setStateInternal(Room& room, const std::string& sender, const std::string& type,
                                 const std::string& stateKey, object content);
    void requirePower(const Room& room, const std::string& userId, int needed, const std::string& what) const;
    int eventLevel(const Room& room, const std::string& type, bool isState) const;
    void requireJoined(const Room& room, const std::string& userId) const;
    std::string newRoomId(std::string_view hint = {});
    void notify();
    object aggregations(const StoredEvent& stored, const std::string& viewer) const;
    void addServiceUser(const std::string& localpart, const std::string& displayName,
                        const std::string& type);
    User& addUser(const std::string& login, const object* profile);

    std::optional<std::int64_t> oldestSeededMs(const object& spec) const;
    void loadGeneratedMessages(const boost::json::object& spec, const std::string& roomId);
    void seedAfterwards(const boost::json::object& event, const std::string& roomId, const std::string& eventId,
                        const std::string& sender, std::int64_t at);
    void loadRoomExtras(const object& spec, const std::string& roomId, const std::string& creator,
                        std::map<std::string, std::string>& keyedRooms, std::map<std::string, object>& directs);
    void loadAccounts(const object& document, const std::map<std::string, std::string>& keyedRooms);

    std::function<std::int64_t()> nowMs_;
    // While a world's room is made, the clock stands before its oldest dated message.
    std::optional<std::int64_t> clockBack_;
    std::string serverName_ = "lumo.test";
    object config_;
    object userProfiles_; // login → profile fields of the fixture
    std::string serviceChannelId_;
    std::string assistantId_;
    std::map<std::string, User> users_;
    std::map<std::string, std::string> loginToUser_;
    std::map<std::string, Room> rooms_;
    std::vector<StoredEvent> events_;
    std::map<std::string, std::size_t, std::less<>> eventIndex_;
    std::map<std::string, std::vector<std::size_t>, std::less<>> relations_; // related id → events
    std::map<std::string, std::string, std::less<>> aliases_;
    std::map<std::string, InviteLink, std::less<>> links_;
    std::map<std::string, Media, std::less<>> media_;
    std::vector<std::string> leakWords_;
    std::vector<std::function<void()>> listeners_;
    std::int64_t pos_ = 0;
    std::int64_t serial_ = 0;
};

// JSON helpers shared by the routes.
std::string text(const object& o, std::string_view key, std::string_view fallback = {});
const object* objectAt(const object& o, std::string_view key);
const array* arrayAt(const object& o, std::string_view key);
std::optional<std::int64_t> integerAt(const object& o, std::string_view key);

} // namespace teststand::homeserver
