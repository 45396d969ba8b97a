// Invite links: a link without an expiry or to the end of a chosen local day, the full link built
// from the id the server gives, and the failure text for an answer without one.

#include "room_admin_fixture.h"

#include "zanth_messenger/stores/room_invite_links_state.h"

#include <QTimeZone>

#include <cstdlib>
#include <ctime>

using namespace messenger_stand;

namespace {

// Runs the invite-link store against the stand and compares both sides: the request body the stand
// recorded and the link or error the store then shows. An expiry passes through the store's own
// validation first, and an invalid choice must send nothing, which is why several tests count
// requests. ScopedTimeZone pins the process's zone where the end of a local day is turned into a
// timestamp.
const QString kGenerateLinkSuffix = QStringLiteral("/generate_link");
const QString kNoLinkText = QStringLiteral("Невозможно сгенерировать ссылку. Попробуйте ещё раз. Если ошибка "
                                           "повторяется, пожалуйста, обратитесь в поддержку");

// The process's time zone for one test; each test runs in a process of its own.
class ScopedTimeZone {
public:
    // The old value is saved before it is overwritten. tzset makes the C library read TZ again;
    // setting the variable alone need not change the zone in use.
    explicit ScopedTimeZone(const char* zone) : m_old(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        // Null means that TZ was not set at all, which differs from set but empty, so it is
        // removed rather than restored as an empty value.
        if (m_old.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

} // namespace

class InviteLinksStand : public RoomAdminStand {
protected:
    // The path prefix also matches other calls on rooms, so the method and the suffix pick out the
    // requests for a link.
    std::vector<testsupport::RecordedRequest> linkRequests() {
        std::vector<testsupport::RecordedRequest> found;
        for (auto& request : stand.requests(QStringLiteral("/_matrix/client/v3/rooms/"))) {
            if (request.method == "POST" && request.path.endsWith(kGenerateLinkSuffix))
                found.push_back(std::move(request));
        }
        return found;
    }
};

TEST_F(InviteLinksStand, AFreshStoreAsksForALinkWithoutExpiryAndBuildsTheJoinLink) {
    MessengerState& state = connectRoot();
    RoomInviteLinksState links(roomId, state);
    // Validation concerns the expiry alone: a fresh store may ask for a link at once, though it
    // has none to send yet.
    EXPECT_TRUE(links.isValidated());
    EXPECT_FALSE(links.canSendLink());

    runSync(links.generateLink());
    const auto requests = linkRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Compared as text, so an extra field such as an expiry time would fail the test as well.
    EXPECT_EQ(ordered(bodyOf(requests[0])), orderedJson(R"({"is_expirable": false})"));
    ASSERT_TRUE(links.linkId().has_value());
    // An id of abc, for example, gives the web base followed by /messenger/join/abc.
    EXPECT_EQ(links.generatedLink(), state.webLinkBase() + "/messenger/join/" + *links.linkId());
    EXPECT_TRUE(links.canSendLink());
    EXPECT_FALSE(links.hasNetworkError());

    // A second generation replaces the first link.
    const QString first = *links.linkId();
    runSync(links.generateLink());
    ASSERT_TRUE(links.linkId().has_value());
    EXPECT_NE(*links.linkId(), first);
}

TEST_F(InviteLinksStand, AnExpiryRunsToTheEndOfTheChosenLocalDay) {
    // Set before the root and the store exist and, being declared first, restored only after the
    // store is gone.
    const ScopedTimeZone moscow("Europe/Moscow");
    MessengerState& state = connectRoot();
    RoomInviteLinksState links(roomId, state);
    // An expiry switched on without a day is not valid, and generateLink then ends without sending
    // a request.
    links.setExpiredDateEditing(true);
    EXPECT_FALSE(links.isValidated());
    runSync(links.generateLink());
    EXPECT_TRUE(linkRequests().empty());

    links.setExpiredDate(QDate(2027, 3, 31));
    ASSERT_TRUE(links.isValidated());
    runSync(links.generateLink());
    const auto requests = linkRequests();
    ASSERT_EQ(requests.size(), 1u);
    const boost::json::object body = bodyOf(requests[0]);
    EXPECT_TRUE(body.at("is_expirable").as_bool());
    // The expected moment names its zone outright and so does not rest on the process's setting.
    // Moscow is three hours ahead of UTC, so 23:59:59 there is 20:59:59 UTC; a day ended in UTC
    // would come out three hours late.
    const QDateTime endOfDay(QDate(2027, 3, 31), QTime(23, 59, 59), QTimeZone("Europe/Moscow"));
    EXPECT_EQ(body.at("expire_ts_millis").as_int64(), endOfDay.toMSecsSinceEpoch());

    // Switching the expiry off forgets the day.
    links.setExpiredDateEditing(false);
    EXPECT_FALSE(links.expiredDate().has_value());
    EXPECT_TRUE(links.isValidated());
}

TEST_F(InviteLinksStand, AnAnswerWithoutAUsableLinkIdFailsWithTheFixedText) {
    MessengerState& state = connectRoot();
    // Three ways to have no usable id: the field is missing, holds only spaces, or is a number
    // instead of a string.
    for (const char* answer : {R"({})", R"({"link_id": "   "})", R"({"link_id": 7})"}) {
        SCOPED_TRACE(answer);
        // A new store for each answer, so an error left by the one before can't satisfy the
        // checks.
        RoomInviteLinksState links(roomId, state);
        testsupport::StandScript odd;
        odd.method = "POST";
        odd.path = QStringLiteral("/_matrix/client/v3/rooms/{roomId}/generate_link");
        odd.json = answer;
        stand.script(odd);
        runSync(links.generateLink());
        EXPECT_FALSE(links.generatedLink().has_value());
        EXPECT_EQ(links.error(), kNoLinkText);
        // The loading flag must fall after a failure too, or the store would look busy for good.
        EXPECT_FALSE(links.isLoading());
    }
}

TEST_F(InviteLinksStand, OnlyRoomsThatMayHaveLinksAskForOne) {
    // Anna's group in which the user is a plain member, and Anna's channel.
    const QString group =
        makeRoom("anna.sokolova@go.lumo.test", R"("name": "Группа Анны", "preset": "private_chat", "members": [")" +
                                                   kLogin.toUtf8() + R"("])");
    const QString channel = makeRoom("anna.sokolova@go.lumo.test",
                                     R"("name": "Канал Анны", "preset": "public_chat", "visibility": "public", )"
                                     R"("members": [")" + kLogin.toUtf8() + R"("])");
    MessengerState& state = connectRoot();
    // Both rooms must be known first; otherwise the group could be refused merely because it was
    // not found.
    ASSERT_TRUE(state.getRoomById(group) && state.getRoomById(channel));

    RoomInviteLinksState ofGroup(group, state);
    runSync(ofGroup.generateLink());
    // The group is turned down before anything is sent: a plain member has no right to a link
    // there.
    EXPECT_TRUE(linkRequests().empty());
    RoomInviteLinksState ofChannel(channel, state);
    runSync(ofChannel.generateLink());
    // The user is a plain member here as well, so it is the kind of room that lets this request
    // through.
    EXPECT_EQ(linkRequests().size(), 1u);
    EXPECT_TRUE(ofChannel.canSendLink());
}
