// Reading history, pins, search, people, folders and the archive through the messenger repository,
// against the stand's homeserver.

#include "app/zanth_messenger/services/messenger_stand_fixture.h"

#include "zanth_messenger/models/messenger_folder.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/services/matrix_api_ext_wrapper.h"
#include "zanth_messenger/services/matrix_exception_ext.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

using namespace zanth;
using messenger::Event;
using testing_support::runSync;
using testsupport::jsonEquals;
using testsupport::StandScript;

class MessengerReadingStand : public testing_support::MessengerStand {};

// A room whose pins were never set and a room whose pins were cleared are different cases. The
// first is a failed load with no list at all, the second a success with an empty list.
TEST_F(MessengerReadingStand, PinnedEventsNeedTheStateAndKeepTheOrderOfTheIds) {
    auto never = repository().fetchRoomPinnedEvents(roomId);
    const auto missing = runSync(std::move(never));
    EXPECT_EQ(missing.errorMessage(), "Не удалось загрузить закрепленные сообщения");
    EXPECT_FALSE(missing.items.has_value());

    // Writing an empty list still creates the pin state, and that is what lets the following load
    // succeed.
    auto clearing = repository().setRoomPinnedEvents({}, roomId);
    ASSERT_TRUE(runSync(std::move(clearing)).isSuccess());
    auto empty = repository().fetchRoomPinnedEvents(roomId);
    const auto none = runSync(std::move(empty));
    ASSERT_TRUE(none.isSuccess()) << none.errorMessage().toStdString();
    EXPECT_TRUE(none.items->isEmpty());
    EXPECT_EQ(none.total, 0);

    const QString first = message("Первое");
    const QString second = message("Второе");
    // Newest first and with an unknown id in the middle, so neither the time order nor a strict
    // one-to-one load would pass. "$gone" is dropped without failing the rest, leaving the second
    // message and then the first.
    auto pinning = repository().setRoomPinnedEvents({second, "$gone", first}, roomId);
    ASSERT_TRUE(runSync(std::move(pinning)).isSuccess());
    auto loading = repository().fetchRoomPinnedEvents(roomId);
    const auto pinned = runSync(std::move(loading));
    ASSERT_TRUE(pinned.isSuccess()) << pinned.errorMessage().toStdString();
    ASSERT_EQ(pinned.items->size(), 2);
    EXPECT_EQ(pinned.items->at(0).eventId(), second);
    EXPECT_EQ(pinned.items->at(1).eventId(), first);
    EXPECT_EQ(pinned.items->at(1).body(), "Первое");
}

// The third argument comes back as relatedId whether the load succeeds or fails, so a caller can
// match the answer to the message it was waiting for.
TEST_F(MessengerReadingStand, AnEventReadByIdKeepsTheCallersTransactionId) {
    const QString id = message("Один");
    auto reading = repository().fetchEventById(id, roomId, QString("txn-1"));
    const auto read = runSync(std::move(reading));
    ASSERT_TRUE(read.isSuccess()) << read.errorMessage().toStdString();
    EXPECT_EQ(read.relatedId, std::optional<QString>("txn-1"));
    EXPECT_EQ(read.data->eventId(), id);
    EXPECT_EQ(read.data->roomId(), std::optional<QString>(roomId));
    EXPECT_EQ(read.data->senderId(), testing_support::kPavel);
    EXPECT_EQ(read.data->status(), messenger::EventStatus::TIMELINE);

    auto failing = repository().fetchEventById("$nope", roomId, QString("txn-2"));
    const auto failed = runSync(std::move(failing));
    // The reason for the 404 stands on the first line and the call's own text on the second.
    EXPECT_EQ(failed.errorMessage(), "По данному запросу ничего не найдено.\nНе удалось загрузить эвент");
    EXPECT_EQ(failed.relatedId, std::optional<QString>("txn-2"));

    StandScript lying;
    lying.path = "/_matrix/client/v3/rooms/{roomId}/event/{eventId}";
    // The reply has a good status and is an object, but its timestamp is a word, so the failure
    // arises while the event is being parsed and not in the transport.
    lying.json = R"({"event_id": "$x", "origin_server_ts": "yesterday"})";
    stand.script(lying);
    auto odd = repository().fetchEventById(id, roomId);
    const auto oddly = runSync(std::move(odd));
    // The parser's English words go to the log; the user reads the frame's own text.
    EXPECT_EQ(oddly.errorMessage(), "Не удалось загрузить эвент");
    // The list is not cleared during this test, so a count of one also shows that the missing
    // event above was not reported.
    EXPECT_EQ(reports.size(), 1);
}

// Checks both directions: what each read asks of the server, and that the answer reaches the
// caller as parsed events.
TEST_F(MessengerReadingStand, HistoryContextSearchAndAttachedContentsAskForTheirPages) {
    const QString target = message("Искомое слово");
    message("После");
    auto around = repository().fetchRoomEventsAroundEvent(target, roomId);
    const auto context = runSync(std::move(around));
    ASSERT_TRUE(context.isSuccess()) << context.errorMessage().toStdString();
    ASSERT_TRUE(context.data->event.has_value());
    EXPECT_EQ(context.data->event->eventId(), target);
    // "После" was sent after the target, so it is the one event expected on that side.
    EXPECT_EQ(context.data->eventsAfter.size(), 1);
    // The newest recorded request is the one just made. The filter's content is left open; its
    // place after the limit is fixed.
    EXPECT_TRUE(stand.requests(roomPrefix(roomId) + "/context/").back().query.startsWith("limit=80&filter="));

    auto searching = repository().searchEvents("искомое");
    const auto found = runSync(std::move(searching));
    ASSERT_TRUE(found.isSuccess()) << found.errorMessage().toStdString();
    ASSERT_GE(found.data->results.size(), 1);
    // The term is in lower case while the message begins with a capital, so this match does not
    // depend on case.
    EXPECT_EQ(found.data->results[0].event.eventId(), target);
    EXPECT_EQ(found.data->results[0].event.status(), messenger::EventStatus::TIMELINE);
    // The body is compared as JSON, so the order of keys and the spacing do not matter, but an
    // added or missing field would.
    EXPECT_TRUE(jsonEquals(R"({"search_categories": {"room_events": {"event_context": {"before_limit": 1,
        "after_limit": 1, "include_profile": true}, "filter": {"limit": 1000}, "order_by": "recent",
        "search_term": "искомое"}}})",
                           stand.requests("/_matrix/client/v3/search").back().body));

    // The first argument is the offset, sent as "from"; the page size of 30 is set by the
    // repository. The content type becomes the last segment of the path.
    auto links = repository().fetchAttachedContent(30, roomId, AttachedContentType::link);
    ASSERT_TRUE(runSync(std::move(links)).isSuccess());
    const auto asked = stand.requests("/_matrix/client/r0/rooms/");
    EXPECT_TRUE(asked.back().path.endsWith("/content/link"));
    EXPECT_EQ(asked.back().query, "from=30&limit=30");
    StandScript object;
    object.path = "/_matrix/client/r0/rooms/{roomId}/content/{kind}";
    // Here the expected shape is a bare list, so an object is the wrong answer, the reverse of
    // most reads.
    object.json = R"({"chunk": []})";
    stand.script(object);
    auto wrong = repository().fetchAttachedContent(0, roomId, AttachedContentType::visual);
    // The message ends at the line break because this call adds no failure text of its own after
    // the reason.
    EXPECT_EQ(runSync(std::move(wrong)).errorMessage(), "Сервер не понял запрос.\n");
}

// The sources are tried from the nearest: the member state in the room, then profiles already
// known, then the server. The empty lists of profile requests show that the first two are answered
// without the last.
TEST_F(MessengerReadingStand, PeopleComeFromMemberStateKnownProfilesOrTheServer) {
    auto member = repository().fetchUser(roomId, testing_support::kPavel);
    const auto pavel = runSync(std::move(member));
    ASSERT_TRUE(pavel.isSuccess()) << pavel.errorMessage().toStdString();
    EXPECT_EQ(pavel.data->membership(), messenger::Membership::join);
    EXPECT_TRUE(stand.requests("/_matrix/client/v3/profile/").empty());

    // This user is not a member of the room, so the lookup gets past the member state and finds
    // the name here.
    state->known = {{"@known:lumo.test", QString("Известный"), std::nullopt}};
    auto knownOne = repository().fetchUser(roomId, "@known:lumo.test");
    const auto known = runSync(std::move(knownOne));
    ASSERT_TRUE(known.isSuccess()) << known.errorMessage().toStdString();
    EXPECT_EQ(known.data->displayName(), std::optional<QString>("Известный"));
    EXPECT_TRUE(stand.requests("/_matrix/client/v3/profile/").empty());

    // Neither a member nor a profile: the member-state failure is the one shown.
    auto stateOf = repository().fetchRoomStateWithType(roomId, "@stranger:lumo.test");
    const QString stateFailure = runSync(std::move(stateOf)).errorMessage();
    ASSERT_FALSE(stateFailure.isEmpty());
    auto strangerOne = repository().fetchUser(roomId, "@stranger:lumo.test");
    EXPECT_EQ(runSync(std::move(strangerOne)).errorMessage(), stateFailure);
    auto exists = repository().checkIfUserExists("@stranger:lumo.test");
    const auto nobody = runSync(std::move(exists));
    // The answer false arrives together with an error text, so a caller that looks at the message
    // alone cannot tell a missing person from a failed check.
    EXPECT_EQ(nobody.data, std::optional<bool>(false));
    EXPECT_EQ(nobody.errorMessage(), "Сотрудник ещё не заходил в приложение");
    auto direct = repository().createDirectChat("@stranger:lumo.test");
    EXPECT_EQ(runSync(std::move(direct)).errorMessage(), "Сотрудник ещё не заходил в приложение");
    // The person is checked before the room is made, so a refused direct chat leaves no empty room
    // behind.
    EXPECT_TRUE(stand.requests("/_matrix/client/v3/createRoom").empty());
    auto withPavel = repository().createDirectChat(testing_support::kPavel);
    ASSERT_TRUE(runSync(std::move(withPavel)).isSuccess());
    // The exact body: one invited person and no name or topic.
    EXPECT_TRUE(jsonEquals(R"({"invite": [")" + testing_support::kPavel.toStdString() +
                               R"("], "is_direct": true, "preset": "trusted_private_chat"})",
                           stand.requests("/_matrix/client/v3/createRoom").back().body));

    auto members = repository().fetchRoomParticipants(roomId);
    const auto participants = runSync(std::move(members));
    ASSERT_TRUE(participants.isSuccess()) << participants.errorMessage().toStdString();
    QStringList ids;
    for (const auto& user : *participants.data)
        ids << user.memberId();
    // The order of the members is left open, so the ids are looked up one by one.
    EXPECT_TRUE(ids.contains(testing_support::kMe) && ids.contains(testing_support::kPavel));

    auto presence = repository().fetchUserPresence(testing_support::kPavel);
    EXPECT_TRUE(runSync(std::move(presence)).isSuccess());
}

// Three runs: no filter, one part of the filter, and a refusal. The last argument is the caller's
// request id and comes back with each answer.
TEST_F(MessengerReadingStand, AUserSearchSendsTheOrganisationFilterInLowerCaseOnlyWhenGiven) {
    auto plain = repository().searchUsers(std::nullopt, std::nullopt, std::nullopt, "Павел", "r1");
    const auto found = runSync(std::move(plain));
    ASSERT_TRUE(found.isSuccess()) << found.errorMessage().toStdString();
    EXPECT_EQ(found.relatedId, std::optional<QString>("r1"));
    // "Павел" is sent as "павел", and with the three organisation arguments unset the "filter" key
    // is absent altogether, not present and empty.
    EXPECT_TRUE(jsonEquals(R"({"limit": 100, "search_term": "павел"})",
                           stand.requests("/_matrix/client/v3/user_directory/search").back().body));
    // The part that was given is the one key inside the filter, in lower case. An empty search
    // term is still sent as an empty string.
    auto branch = repository().searchUsers(QString("Москва"), std::nullopt, std::nullopt, "", "r2");
    // The result is not looked at; this call is made for the body it sends.
    runSync(std::move(branch));
    EXPECT_TRUE(jsonEquals(R"({"limit": 100, "search_term": "", "filter": {"regional_unit": "москва"}})",
                           stand.requests("/_matrix/client/v3/user_directory/search").back().body));

    StandScript refused;
    refused.path = "/_matrix/client/v3/user_directory/search";
    refused.status = 403;
    refused.json = R"({"errcode": "M_FORBIDDEN", "error": "no"})";
    stand.script(refused);
    auto failing = repository().searchUsers(std::nullopt, std::nullopt, std::nullopt, "x", "r3");
    const auto failed = runSync(std::move(failing));
    EXPECT_EQ(failed.errorMessage(), "Доступ запрещен.\nНе удалось загрузить пользователей");
    // The request id survives the failure, so a caller can still drop an answer to an older
    // search.
    EXPECT_EQ(failed.relatedId, std::optional<QString>("r3"));
}

// The steps build on each other: the folder needs the room while the user is still in it, and the
// archive needs the user to have left.
TEST_F(MessengerReadingStand, FoldersTheWhiteListAndTheArchiveReadTheServersLists) {
    // B is made before A so that the order of creation differs from the alphabetical one.
    auto b = repository().createFolders({{"B", {roomId}}});
    ASSERT_TRUE(runSync(std::move(b)).isSuccess());
    auto a = repository().createFolders({{"A", {}}});
    ASSERT_TRUE(runSync(std::move(a)).isSuccess());
    auto loading = repository().loadUserFolders();
    const auto folders = runSync(std::move(loading));
    ASSERT_TRUE(folders.isSuccess()) << folders.errorMessage().toStdString();
    QStringList names;
    for (const auto& folder : *folders.items)
        names << folder->name();
    // Looks at the last two names, so folders that the server already held do not matter. B before
    // A shows that the list is not sorted by name.
    EXPECT_EQ(names.mid(names.size() - 2), (QStringList{"B", "A"}));
    EXPECT_EQ(folders.items->at(names.indexOf("B"))->roomIds(), QStringList{roomId});

    auto listing = repository().fetchWhiteListUsers();
    const auto empty = runSync(std::move(listing));
    ASSERT_TRUE(empty.isSuccess()) << empty.errorMessage().toStdString();
    EXPECT_TRUE(empty.data->isEmpty());
    // Adding an unknown person succeeds, but the list read back afterwards holds just the one who
    // has a profile.
    auto adding = repository().addUsersToWhiteList({testing_support::kPavel, "@stranger:lumo.test"});
    ASSERT_TRUE(runSync(std::move(adding)).isSuccess());
    auto again = repository().fetchWhiteListUsers();
    const auto listed = runSync(std::move(again));
    ASSERT_EQ(listed.data->size(), 1); // the stranger has no profile
    EXPECT_EQ(listed.data->at(0).userId, testing_support::kPavel);

    auto leaving = repository().leaveRoomById(roomId);
    ASSERT_TRUE(runSync(std::move(leaving)).isSuccess());
    QStringList known;
    // More ids than the sync filter will carry, to reach its limit.
    for (int i = 0; i < 100; ++i)
        known << QStringLiteral("!known%1:lumo.test").arg(i);
    // Without this, requests made by earlier steps could be counted below, where exactly one sync
    // is expected.
    stand.clearRequests();
    auto archiving = repository().loadArchiveRooms(known);
    const auto archive = runSync(std::move(archiving));
    ASSERT_TRUE(archive.isSuccess()) << archive.errorMessage().toStdString();
    QStringList archived;
    for (const auto& room : *archive.data)
        archived << room->id();
    EXPECT_TRUE(archived.contains(roomId));
    const auto sync = stand.requests("/_matrix/client/v3/sync");
    ASSERT_EQ(sync.size(), 1u);
    EXPECT_TRUE(sync[0].query.endsWith("&full_state=true&timeout=0"));
    // The first query field is "filter=…" in percent-encoding. Dropping the seven characters of
    // "filter=" leaves the JSON to decode and parse.
    const QString filter = QUrl::fromPercentEncoding(sync[0].query.section('&', 0, 0).mid(7).toUtf8());
    const boost::json::value sent = boost::json::parse(filter.toStdString());
    // Of the 100 known rooms, 40 are sent. The entry at index 39 is "!known39", so they are the
    // first 40 in the order given. The caller must therefore be ready to receive archived rooms it
    // already knows.
    EXPECT_EQ(sent.at("room").at("not_rooms").as_array().size(), 40u);
    EXPECT_EQ(sent.at("room").at("not_rooms").as_array()[39].as_string(), "!known39:lumo.test");
}

// Covers a full round trip, the two ways a download fails, and addresses that must not lead to a
// request.
TEST_F(MessengerReadingStand, AFileIsDownloadedByItsMxcAddressAsAudio) {
    // The length is passed because a zero byte sits inside the data; without it the array would
    // end after four bytes. The 22 bytes include the literal's closing zero.
    const QByteArray bytes("ID3\x03\x00 not quite music", 22);
    auto uploading = repository().upload(bytes, "voice.ogg", "audio/ogg", "Не удалось загрузить файл");
    const auto uploaded = runSync(std::move(uploading));
    ASSERT_TRUE(uploaded.isSuccess()) << uploaded.errorMessage().toStdString();
    auto downloading = repository().downloadFile(uploaded.data->toString(), "Запись.mp3");
    const auto file = runSync(std::move(downloading));
    ASSERT_TRUE(file.isSuccess()) << file.errorMessage().toStdString();
    EXPECT_EQ(file.data->bytes(), bytes);
    // The upload was declared as audio/ogg under another name, yet the downloaded file is
    // audio/mpeg and bears the name given by the caller.
    EXPECT_EQ(file.data->mimeType(), "audio/mpeg");
    EXPECT_EQ(file.data->name(), "Запись.mp3");
    // A null header value means that it was absent: the media download goes out without the user's
    // token.
    EXPECT_TRUE(stand.requests("/_matrix/media/r0/download/").back().header(u"authorization").isNull());

    // An address of another scheme gives the plain failure text, without a reason line, whereas
    // the missing file below has one because the server was asked.
    auto notMxc = repository().downloadFile("https://lumo.test/a", "x.mp3");
    EXPECT_EQ(runSync(std::move(notMxc)).errorMessage(), "Не удалось скачать файл");
    auto missing = repository().downloadFile("mxc://lumo.test/missing", "x.mp3");
    const auto gone = runSync(std::move(missing));
    EXPECT_EQ(gone.errorMessage(), "По данному запросу ничего не найдено.\nНе удалось скачать файл");
    // There is no request id to pass on, even after the server has answered.
    EXPECT_EQ(gone.requestId, std::nullopt);

    // A link outside the mxc grammar is refused before any request: none would stay on the media path.
    const std::size_t asked = stand.requests("/").size();
    // The forms cover dot segments written plainly and in percent-encoding, dots in place of the
    // server name, a second path segment, and a user part before the server.
    for (const char* hostile : {"mxc://lumo.test/../../../_matrix/client/v3/account/whoami",
                                "mxc://lumo.test/%2E%2E%2F%2E%2E%2Fclient", "mxc://../_matrix/client/v3/account/whoami",
                                "mxc://lumo.test/a/b", "mxc://user@lumo.test/abc"}) {
        auto refusing = repository().downloadFile(QString::fromLatin1(hostile), "x.mp3");
        EXPECT_EQ(runSync(std::move(refusing)).errorMessage(), "Не удалось скачать файл") << hostile;
    }
    // The text alone would not tell a refused address from a failed request; the unchanged count
    // does.
    EXPECT_EQ(stand.requests("/").size(), asked);
}

// The same unreadable file is treated in two ways: a new group is created without its avatar,
// while setting the avatar of an existing room fails.
TEST_F(MessengerReadingStand, AvatarsAreUploadedForNewAndExistingRoomsAndPublicRoomsAreListed) {
    QTemporaryDir files;
    // The name is in mixed case so that the lower-case file name of the upload can be checked.
    const QString picture = files.filePath("Avatar.PNG");
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "png"));

    // The picture has to be uploaded before the room is created, because the creation request
    // already carries its mxc address.
    auto creating = repository().createGroup("Группа", "", {}, picture);
    ASSERT_TRUE(runSync(std::move(creating)).isSuccess());
    const boost::json::value body = parsed(stand.requests("/_matrix/client/v3/createRoom").back().body);
    const auto& avatar = body.at("initial_state").as_array().at(0);
    EXPECT_EQ(avatar.at("type").as_string(), "m.room.avatar");
    EXPECT_TRUE(avatar.at("content").at("url").as_string().starts_with("mxc://"));
    EXPECT_EQ(stand.requests("/_matrix/media/v3/upload").back().query, "filename=avatar.png");

    auto unreadable = repository().createGroup("Без аватара", "", {}, files.filePath("none.png"));
    ASSERT_TRUE(runSync(std::move(unreadable)).isSuccess());
    // One entry of initial state is left and the creation succeeded, so a picture that cannot be
    // read costs the group its avatar and nothing more.
    EXPECT_EQ(parsed(stand.requests("/_matrix/client/v3/createRoom").back().body)
                  .at("initial_state")
                  .as_array()
                  .size(),
              1u); // the join rule alone

    auto setting = repository().setRoomAvatar(picture, roomId);
    ASSERT_TRUE(runSync(std::move(setting)).isSuccess());
    const boost::json::value content =
        parsed(stand.requests(roomPrefix(roomId) + "/state/m.room.avatar/").back().body);
    // A blurhash takes 6 characters for its header and average colour and 2 for each further
    // component, so 28 characters mean 12 components: 6 + 11 × 2.
    EXPECT_EQ(content.at("blurhash").as_string().size(), 28u);
    auto missing = repository().setRoomAvatar(files.filePath("none.png"), roomId);
    // Here the picture is the whole purpose of the call, so a missing file is an error.
    EXPECT_EQ(runSync(std::move(missing)).errorMessage(), "Не удалось задать аватар для комнаты");

    // Clears the record so that the absence of any request can be checked across the entire Matrix
    // path.
    stand.clearRequests();
    // With false there is nothing to take away: the call succeeds at once without asking the
    // server.
    auto nothing = repository().removeRoomAvatar(roomId, false);
    ASSERT_TRUE(runSync(std::move(nothing)).isSuccess());
    EXPECT_TRUE(stand.requests("/_matrix").empty());
    auto removing = repository().removeRoomAvatar(roomId, true);
    ASSERT_TRUE(runSync(std::move(removing)).isSuccess());
    // Both keys are sent as null and not left out, so the new state says openly that there is no
    // picture.
    EXPECT_TRUE(jsonEquals(R"({"url": null, "blurhash": null})",
                           stand.requests(roomPrefix(roomId) + "/state/m.room.avatar/").back().body));

    // The title is passed just for the message: a room that is not public is named there by its
    // title.
    auto privateRoom = repository().fetchPublicRoomById(roomId, QString("Комната"));
    EXPECT_EQ(runSync(std::move(privateRoom)).errorMessage(),
              "Не удалось получить публичную комнату Комната");
    auto listing = repository().searchPublicRooms();
    const auto listed = runSync(std::move(listing));
    ASSERT_TRUE(listed.isSuccess()) << listed.errorMessage().toStdString();
    // The first listed room supplies an id that is certain to be public, so the test does not have
    // to know the stand's data. The Boost string is copied into a std::string on its way to
    // QString.
    const QString news = QString::fromStdString(
        std::string(listed.data->at("chunk").as_array().at(0).at("room_id").as_string()));
    auto publicRoom = repository().fetchPublicRoomById(news);
    const auto entry = runSync(std::move(publicRoom));
    ASSERT_TRUE(entry.isSuccess()) << entry.errorMessage().toStdString();
    // The entry is handed on as the server's JSON and compared in full.
    EXPECT_TRUE(jsonEquals(R"({"room_id": ")" + news.toStdString() + R"(", "join_rule": "public",
        "guest_can_join": true, "world_readable": true, "num_joined_members": 0})",
                           boost::json::serialize(*entry.data)));
}

// The client's own read of one event (for call invitations): no frame, so every failure reaches
// the caller as the client's error.
TEST_F(MessengerReadingStand, TheClientsSingleEventReadGoesToR0AndThrowsItsFailures) {
    const QString id = message("Звонок");
    // Taken from the wrapper directly, which goes round the repository and so round its frame.
    MatrixApiExt& matrix = ServiceRegistry::instance().get<MatrixApiExtWrapper>().matrix();
    auto reading = matrix.getSingleEventByRoomId(roomId, id);
    const Event read = runSync(std::move(reading));
    EXPECT_EQ(read.eventId(), id);
    EXPECT_EQ(read.body(), "Звонок");
    EXPECT_EQ(read.senderId(), testing_support::kPavel);
    EXPECT_EQ(read.roomId(), std::optional<QString>(roomId));
    // The list is compared as a whole, so the read makes a single client request. The id is
    // escaped as one path segment, which keeps its special characters from splitting the path.
    EXPECT_EQ(sent("/_matrix/client/"),
              QStringList{"GET " + roomPrefix(roomId, "r0") + "/event/" + zanth::pathSegment(id)});

    // Turns the outcome into a pair that can be compared: the kind of exception and its code or
    // text. If nothing is thrown the pair is "none", so the check fails with a readable value
    // instead of ending the test.
    const auto thrown = [&](const QString& eventId) -> std::pair<std::string, std::string> {
        auto failing = matrix.getSingleEventByRoomId(roomId, eventId);
        try {
            // The task is awaited inside the try block, since its error comes out when the result
            // is taken.
            runSync(std::move(failing));
        } catch (const MatrixException& e) {
            return {"matrix", e.errcode().toStdString()};
        } catch (const std::exception& e) {
            return {"other", e.what()};
        }
        return {"none", ""};
    };
    EXPECT_EQ(thrown("$nope"), std::make_pair(std::string("matrix"), std::string("M_NOT_FOUND")));

    StandScript list;
    list.path = "/_matrix/client/r0/rooms/{roomId}/event/{eventId}";
    list.json = "[1, 2]";
    stand.script(list);
    // The status is good and the body is valid JSON, so it is the client itself that turns the
    // wrong shape into a Matrix error.
    EXPECT_EQ(thrown(id), std::make_pair(std::string("matrix"), std::string("M_UNRECOGNIZED")))
        << "a reply that is not an object";

    // Starts from the previous script and keeps its path; the status and the body are replaced.
    StandScript broken = list;
    broken.status = 500;
    broken.json = R"({"errcode": "M_UNKNOWN"})";
    stand.script(broken);
    // Although the body names an errcode, a 500 does not become a Matrix error, and M_UNKNOWN is
    // not passed on. A caller that catches MatrixException alone would miss this failure.
    EXPECT_EQ(thrown(id), std::make_pair(std::string("other"), std::string("http error response")));
    EXPECT_TRUE(reports.isEmpty()) << "the caller decides what to report";
}
