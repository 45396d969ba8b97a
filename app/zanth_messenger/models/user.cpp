/*
 * Reads a room member out of a Matrix event: the User getters parse the event's content, state key
 * and previous content anew on each call, so no parsed copy has to be kept in step. A User is
 * built from room state, from a profile or from a bare id, and these routes all end in an
 * EventInit of the user class. Questions about the current user and presence go to the shared
 * messengerRoot(). The rest takes Matrix ids apart and converts members to and from the profile
 * and ZanthUser records that other code passes around.
 */
#include "user.h"

#include "messenger_root.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/utils/clock.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <array>

namespace zanth::messenger {

namespace {

// One table serves both directions, so a state and its wire name cannot drift apart. A new
// Membership value needs a row here and a larger array size, or membershipName() returns an empty
// string for it.
const std::array<std::pair<Membership, const char*>, 5> kMemberships = {{
    {Membership::ban, "ban"},
    {Membership::invite, "invite"},
    {Membership::join, "join"},
    {Membership::knock, "knock"},
    {Membership::leave, "leave"},
}};

std::optional<QUrl> avatarFrom(const boost::json::value* value) {
    const auto text = mj::string(value);
    // The word "null" counts as no avatar because fromProfile() writes it for a profile without
    // one. Empty text is dropped further down, since an empty QUrl is not valid.
    if (!text || *text == QLatin1String("null"))
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// Only the first letter of a word changes; the rest keeps its case. Splitting keeps empty pieces,
// so double spaces survive the join, and the emptiness test skips those pieces.
QString capitalizedWords(const QString& text) {
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1);
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

QString membershipName(Membership membership) {
    for (const auto& [value, name] : kMemberships) {
        if (value == membership)
            return QLatin1String(name);
    }
    return {};
}

std::optional<Membership> membershipFromName(const QString& name) {
    for (const auto& [value, text] : kMemberships) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

// User.

User::User() : User(QString()) {}

// The base class takes everything in one EventInit, so a lambda fills it before the base is
// constructed. The id serves as event id, sender and state key, and the last of these is what
// memberId() reads. A value that is not given leaves its key out of the content, so the getters
// use their fallbacks: without a membership the user counts as joined.
User::User(const QString& id, std::optional<Membership> membership, std::optional<QString> displayName,
           std::optional<QString> avatarUrl)
    : Event([&] {
          EventInit init;
          if (membership)
              init.content["membership"] = mj::str(membershipName(*membership));
          if (displayName)
              init.content["displayname"] = mj::str(*displayName);
          if (avatarUrl)
              init.content["avatar_url"] = mj::str(*avatarUrl);
          init.type = QStringLiteral("m.room.member");
          init.eventId = id;
          init.senderId = id;
          init.stateKey = id;
          init.originServerTsMs = clock::now().toMSecsSinceEpoch();
          init.reactions = ReactionGroups();
          init.eventClass = EventClass::user;
          return init;
      }()) {}

// The type is taken as given and not compared with "m.room.member". Reactions start as an empty
// group set whatever the source event had.
User User::fromState(boost::json::object content, QString eventId, std::int64_t originServerTsMs,
                     std::optional<QString> roomId, QString senderId, std::optional<QString> stateKey,
                     QString type, std::optional<boost::json::object> prevContent,
                     std::optional<boost::json::object> unsignedData) {
    EventInit init;
    init.content = std::move(content);
    init.eventId = std::move(eventId);
    init.originServerTsMs = originServerTsMs;
    init.roomId = std::move(roomId);
    init.senderId = std::move(senderId);
    init.stateKey = std::move(stateKey);
    init.type = std::move(type);
    init.prevContent = std::move(prevContent);
    init.unsignedData = std::move(unsignedData);
    init.reactions = ReactionGroups();
    init.eventClass = EventClass::user;
    return User(Event(std::move(init)));
}

User User::fromProfile(const MatrixProfile& profile) {
    // No membership is passed, so membership() answers join. A missing avatar travels as the text
    // "null", which avatarFrom() turns back into no avatar.
    return User(profile.userId, std::nullopt, profile.displayName,
                profile.avatarUrl ? profile.avatarUrl->toString() : QStringLiteral("null"));
}

User Event::asUser() const {
    // Only the fields listed here carry over to the member; anything else the event holds is left
    // behind.
    return User::fromState(content(), eventId(), originServerTsMs(), roomId(), senderId(), stateKey(), type(),
                           prevContent(), unsignedData());
}

QString User::memberId() const {
    return stateKey().value_or(kUnknownUserId);
}

std::optional<QString> User::displayName() const {
    // The previous content is asked only when the current one has no name, so a member whose leave
    // event carries just {"membership": "leave"} still shows the name held before.
    if (auto name = mj::string(content(), "displayname"))
        return name;
    if (prevContent())
        return mj::string(*prevContent(), "displayname");
    return std::nullopt;
}

// Falls back from the display name to the id: "@room_guest:server" has the localpart "room_guest"
// and becomes "Room Guest". A missing state key gives the fixed text for an unknown user, a
// malformed one an empty string.
QString User::calcDisplayname() const {
    if (const auto name = displayName(); name && !name->isEmpty())
        return *name;
    if (!stateKey())
        return QStringLiteral("Неизвестный пользователь");
    const auto local = localpart(*stateKey());
    if (!local)
        return {};
    return capitalizedWords(QString(*local).replace(QLatin1Char('_'), QLatin1Char(' ')));
}

std::optional<QUrl> User::avatarUrl() const {
    // Here the presence of the key decides, not its value: an "avatar_url" that is null or
    // unusable ends the search, so an avatar that was removed does not come back from the previous
    // content.
    if (const auto* avatar = content().if_contains("avatar_url"))
        return avatarFrom(avatar);
    if (prevContent())
        return avatarFrom(prevContent()->if_contains("avatar_url"));
    return std::nullopt;
}

// A missing membership and an unknown word both read as join, so callers always get a usable
// state.
Membership User::membership() const {
    const auto* value = content().if_contains("membership");
    if (!value)
        return Membership::join;
    return membershipFromName(json::textForm(*value)).value_or(Membership::join);
}

bool User::isModerator() const {
    const auto level = powerLevel();
    return level >= 50 && level <= 99;
}

bool User::isMember() const {
    // Exactly 0: a level of 1 to 49 is neither member nor moderator by these tests, though role()
    // still gives a non-owner the plain participant label.
    return powerLevel() == 0;
}

std::optional<QString> User::adminOrModeratorRole() const {
    if (powerLevel() == 100)
        return QStringLiteral("Администратор");
    if (isModerator())
        return QStringLiteral("Модератор");
    return std::nullopt;
}

QString User::role() const {
    // Ownership is tested first, so an owner whose level also fits administrator or moderator gets
    // the owner label.
    if (isOwner())
        return QStringLiteral("Владелец");
    return adminOrModeratorRole().value_or(QStringLiteral("Участник"));
}

// The comparison is case-sensitive, and a missing or unknown kind falls back to base.
UserType User::userType() const {
    const auto type = mj::string(content(), "user_type");
    if (!type)
        return UserType::base;
    if (*type == QLatin1String("VIP"))
        return UserType::VIP;
    if (*type == QLatin1String("serviceVA"))
        return UserType::serviceVA;
    if (*type == QLatin1String("serviceChannel"))
        return UserType::serviceChannel;
    if (*type == QLatin1String("serviceOther"))
        return UserType::serviceOther;
    return UserType::base;
}

bool User::isServiceAccount() const {
    const UserType type = userType();
    // Defined by exclusion: a kind added to UserType counts as a service account unless it is
    // named here.
    return type != UserType::VIP && type != UserType::base;
}

bool User::isVip() const {
    return userType() == UserType::VIP;
}

std::optional<QString> User::upn() const {
    return fetchUserUpn(memberId());
}

bool User::isDirect() const {
    return mj::boolean(content(), "is_direct").value_or(false);
}

bool User::isUs() const {
    return messengerRoot().currentUserId() == memberId();
}

std::shared_ptr<MessengerPresence> User::presence() const {
    return messengerRoot().presence(memberId());
}

bool User::isOnline() const {
    const auto p = presence();
    // A user without a known presence counts as offline.
    return p && p->isOnline();
}

std::optional<QString> User::userOfflineStatus() const {
    const auto p = presence();
    return p ? p->message() : std::nullopt;
}

MatrixProfile User::asMatrixProfile() const {
    MatrixProfile profile;
    profile.userId = memberId();
    profile.displayName = displayName();
    profile.avatarUrl = avatarUrl();
    return profile;
}

QString User::toString() const {
    return QStringLiteral("isOnline: ") + (isOnline() ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(",\nisDirect: ") + (isDirect() ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral("\n    ");
}

// Presence.

MessengerPresence::MessengerPresence(bool isOnline, std::int64_t lastSeenAgo, std::optional<QString> message)
    : m_isOnline(isOnline), m_lastSeenAgo(lastSeenAgo), m_message(std::move(message)) {
    // The moment is fixed once, from the local clock at construction: an age of 60000 gives one
    // minute before now. The object should therefore be made as soon as the report arrives. An
    // online user or a negative age leaves the time unset.
    if (!isOnline && lastSeenAgo >= 0)
        m_lastSeenTime = clock::now().addMSecs(-lastSeenAgo);
}

MessengerPresence MessengerPresence::fromGetPresenceResponse(const boost::json::object& response) {
    // Missing fields read as offline and 0 ms ago, so an empty response yields a last seen time of
    // now.
    return MessengerPresence(mj::boolean(response, "currently_active").value_or(false),
                             mj::integer(response, "last_active_ago").value_or(0),
                             mj::string(response, "status_msg"));
}

QString MessengerPresence::toString() const {
    const auto time = lastSeenTime();
    return QStringLiteral("isOnline: ") + (isOnline() ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(",\nlastSeenAgo: ") + QString::number(lastSeenAgo()) +
           QStringLiteral(",\nlastSeenTime: ") +
           (time ? time->toString(Qt::ISODateWithMs) : QStringLiteral("null")) +
           QStringLiteral(",\nmessage: ") + message().value_or(QStringLiteral("null")) +
           QStringLiteral("\n    ");
}

// Matrix ids.

bool isValidMatrixId(const QString& id) {
    // The limit counts UTF-16 units, as QString::size() does.
    if (id.isEmpty() || id.size() > 255)
        return false;
    const QChar first = id.front();
    if (!QStringLiteral("@!#$+").contains(first))
        return false;
    // An event id may lack a server part, so the colon test below does not apply to it.
    if (first == QLatin1Char('$'))
        return true;
    const QString rest = id.mid(1);
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    // Something must follow the colon: for "@a:" the rest is "a:", the colon is at 1, and 2 < 2
    // fails.
    return colon >= 0 && colon + 1 < rest.size();
}

std::optional<QString> localpart(const QString& id) {
    if (!isValidMatrixId(id))
        return std::nullopt;
    const QString rest = id.mid(1);
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    // Only a "$" id can arrive here without a colon, and then everything after the sigil is
    // returned.
    return colon < 0 ? rest : rest.left(colon);
}

std::optional<QString> fetchUserUpn(const std::optional<QString>& matrixId) {
    if (!matrixId || matrixId->isEmpty())
        return std::nullopt;
    // "@a_b:s" is cut to "@a_b", loses its sigil and becomes "a@b". The sigil goes before the
    // underscores are replaced; otherwise an id written without one would lose the "@" of the
    // login itself.
    QString local = matrixId->section(QLatin1Char(':'), 0, 0);
    const qsizetype at = local.indexOf(QLatin1Char('@'));
    if (at >= 0)
        local.remove(at, 1);
    return local.replace(QLatin1Char('_'), QLatin1Char('@'));
}

ZanthUser fromMatrixUser(const User& user) {
    ZanthUser out(user.memberId());
    // The display name is read as surname first, then given name, and further words are dropped:
    // "A B C" gives surname "A" and name "B". Splitting an empty name yields one empty word, so
    // both stay empty.
    const QStringList words = user.displayName().value_or(QString()).split(QLatin1Char(' '));
    out.surname = user.displayName() ? words.value(0) : QString();
    out.name = words.size() >= 2 ? words.at(1) : QString();
    out.upn = fetchUserUpn(user.memberId());
    out.isVip = user.isVip();
    return out;
}

MatrixProfile matrixProfile(const ZanthUser& user) {
    MatrixProfile profile;
    profile.displayName = user.nameSurname();
    // The id is composed rather than looked up, always on the server that messengerRoot() reports.
    profile.userId = QStringLiteral("@") + user.matrixUpn().value_or(QString()) + QLatin1Char(':') +
                     messengerRoot().serverId();
    return profile;
}

QList<MatrixProfile> matrixUsersToProfiles(const QList<User>& users) {
    QList<MatrixProfile> out;
    out.reserve(users.size());
    for (const User& user : users)
        out.append(user.asMatrixProfile());
    return out;
}

bool isCorvaneProfile(const MatrixProfile& profile) {
    // A temporary User lets profiles and room members share one test.
    return User::fromProfile(profile).isCorvane();
}

QString userDisplayName(const User& user) {
    // Joining a list avoids a stray space when either part is missing; the current user without a
    // name is shown as just "(Вы)".
    QStringList words;
    if (const auto name = user.displayName(); name && !name->isEmpty())
        words.append(*name);
    if (user.isUs())
        words.append(QStringLiteral("(Вы)"));
    return words.join(QLatin1Char(' '));
}

ZanthUser Event::senderFromEvent() const {
    const auto member = sender();
    ZanthUser out(senderId());
    // The whole display name goes into the name and is not split as in fromMatrixUser(), which is
    // why the surname is left empty.
    out.name = member ? member->displayName().value_or(QString()) : QString();
    const QString local = senderId().section(QLatin1Char(':'), 0, 0);
    // Drops the leading sigil only; unlike in fetchUserUpn(), underscores stay as they are.
    out.upn = local.isEmpty() ? QString() : local.mid(1);
    out.surname = QString();
    if (member) {
        if (const auto avatar = member->avatarUrl())
            out.image = avatar->toString();
    }
    return out;
}

} // namespace zanth::messenger
