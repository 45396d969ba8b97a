// What the calendar's client sends for each answer and for an update, by the event's notice.
#include "common/qt_printers.h"
#include "zanth_calendar/repository/dazez_calendar_repository.h"

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::calendar;

namespace {

// Builds events and checks the JSON bodies DazezCalendarRepository makes from them, without
// sending any. An event is made from a notice letter, two flags and a type, and a body is then
// reduced to its ordered field names or read for single values. The organiser is also the one
// participant, and the first test starts with that same person as the current user, so swapping
// the currentUser callback is enough to turn an organiser's answer into an invitee's.
DazezCalendarEvent occurrence(const char* noticeType, bool notice, bool series,
                              DazezCalendarCreatedEventType type = DazezCalendarCreatedEventType::meeting) {
    DazezCalendarEvent event(QDateTime(QDate(2025, 3, 5), QTime(10, 0)), QDateTime(QDate(2025, 3, 5), QTime(11, 0)));
    event.id = QStringLiteral("E1");
    event.noticeType = QString::fromLatin1(noticeType);
    event.eventType = type;
    // The notice flag is independent of the notice letter: the letter is always set, while the id
    // is left out when the flag is false, as in the "A" events.
    if (notice)
        event.notificationId = QStringLiteral("N1");
    if (series)
        event.seriesEventID = QStringLiteral("20250305T070000Z");
    ZanthUser organiser;
    organiser.upn = QStringLiteral("olga.smirnova@go.lumo.test");
    organiser.email = QStringLiteral("olga.smirnova@go.lumo.test");
    event.organizator = organiser;
    event.setParticipants({organiser});
    return event;
}

// A boost::json::object iterates in insertion order as long as nothing is erased, so comparing
// these lists checks the order in which a body is filled as well as its set of names.
QStringList keys(const boost::json::object& body) {
    QStringList out;
    for (const auto& [key, value] : body)
        out << QString::fromUtf8(key.data(), qsizetype(key.size()));
    return out;
}

} // namespace

TEST(DazezCalendarRepositoryBodies, AnswersByNotice) {
    ZanthUser me;
    me.upn = QStringLiteral("olga.smirnova@go.lumo.test");
    DazezCalendarRepository::Collaborators c;
    c.currentUser = [me] { return std::optional<ZanthUser>(me); };
    const DazezCalendarRepository repository(c);
    struct Case {
        const char* notice;
        bool hasNotice;
        QStringList accept;
        QStringList tentative;
        QStringList decline;
    };
    // The letter decides more than which id is sent. With "U" the eventId goes into accept and
    // decline but not into tentative; "T" keeps recurrenceId in a decline where "I" and "U" drop
    // it; and no decline carries noticeType.
    const Case cases[] = {
        {"A", false, {"eventId", "recurrenceId", "noticeType", "reactionType"}, {"eventId", "recurrenceId", "noticeType", "reactionType"},
         {"eventId", "recurrenceId", "reactionType"}},
        {"I", true, {"noticeId", "recurrenceId", "noticeType", "reactionType"}, {"noticeId", "recurrenceId", "noticeType", "reactionType"},
         {"noticeId", "reactionType"}},
        {"U", true, {"eventId", "noticeId", "recurrenceId", "noticeType", "reactionType"},
         {"noticeId", "recurrenceId", "noticeType", "reactionType"}, {"eventId", "noticeId", "reactionType"}},
        {"T", true, {"noticeId", "recurrenceId", "noticeType", "reactionType"}, {"noticeId", "recurrenceId", "noticeType", "reactionType"},
         {"noticeId", "recurrenceId", "reactionType"}},
    };
    for (const Case& k : cases) {
        // Each event here has a series id, so a recurrenceId absent from a list is left out by
        // rule and not for want of a value.
        const DazezCalendarEvent event = occurrence(k.notice, k.hasNotice, true);
        EXPECT_EQ(keys(repository.acceptBody(event)), k.accept) << k.notice;
        EXPECT_EQ(keys(repository.tentativeBody(event)), k.tentative) << k.notice;
        EXPECT_EQ(keys(repository.declineBody(event)), k.decline) << k.notice;
    }
    EXPECT_EQ(repository.acceptBody(occurrence("I", true, true)).at("recurrenceId"), "20250305T070000Z");
    // The delegate has just an email, which shows that delegateTo is filled from it and not from
    // the upn.
    ZanthUser delegate;
    delegate.email = QStringLiteral("emp03@go.lumo.test");
    const boost::json::object delegated = repository.delegateBody(occurrence("I", true, true), delegate);
    EXPECT_EQ(keys(delegated), QStringList({"noticeId", "reactionType", "delegateTo"}));
    EXPECT_EQ(delegated.at("delegateTo"), "emp03@go.lumo.test");

    // The organiser cancels, an invitee removes, anything but a meeting is deleted.
    EXPECT_EQ(repository.cancelBody(occurrence("A", false, false)).at("reactionType"), "cancel");
    // The event stays the same and the user changes: this upn differs from the organiser's, so
    // "cancel" becomes "removecancelled".
    DazezCalendarRepository::Collaborators other = c;
    ZanthUser invitee;
    invitee.upn = QStringLiteral("ivan.petrov@go.lumo.test");
    other.currentUser = [invitee] { return std::optional<ZanthUser>(invitee); };
    EXPECT_EQ(DazezCalendarRepository(other).cancelBody(occurrence("A", false, false)).at("reactionType"), "removecancelled");
    // The current user is again the organiser, who gets "cancel" for a meeting, so the event's
    // type outweighs the role.
    EXPECT_EQ(repository.cancelBody(occurrence("A", false, false, DazezCalendarCreatedEventType::appointment)).at("reactionType"),
              "delete");
    // There is no callback at all here, not one that returns no user. The body must still be made,
    // and the user then counts as not being the organiser.
    other.currentUser = {};
    EXPECT_EQ(DazezCalendarRepository(other).cancelBody(occurrence("A", false, false)).at("reactionType"), "removecancelled");
}

TEST(DazezCalendarRepositoryBodies, UpdatesLeaveOutWhatTheServiceDoesNotTake) {
    // The second argument asks for the whole series. For an event with a series id, true gives
    // editSeries and drops seriesEventID, while false sends the id and no editSeries. For a single
    // event true has no effect, as the next case shows.
    const boost::json::object meeting = DazezCalendarRepository::updateBody(occurrence("A", false, true), true);
    EXPECT_FALSE(meeting.contains("seriesEventID"));
    EXPECT_EQ(meeting.at("editSeries"), true);
    EXPECT_TRUE(meeting.contains("eventParticipant"));
    EXPECT_TRUE(meeting.contains("eventInitiator"));
    for (const char* key : {"duration", "conflictedWith", "isConflicted", "exceptDates", "modified"})
        EXPECT_FALSE(meeting.contains(key)) << key;
    const boost::json::object single = DazezCalendarRepository::updateBody(occurrence("A", false, false), true);
    EXPECT_FALSE(single.contains("editSeries"));
    const boost::json::object oneOccurrence = DazezCalendarRepository::updateBody(occurrence("A", false, true), false);
    EXPECT_EQ(oneOccurrence.at("seriesEventID"), "20250305T070000Z");
    EXPECT_FALSE(oneOccurrence.contains("editSeries"));
    // The event still has an organiser and a participant, so both fields are missing because of
    // the type.
    const boost::json::object appointment = DazezCalendarRepository::updateBody(
        occurrence("A", false, false, DazezCalendarCreatedEventType::appointment), false);
    EXPECT_FALSE(appointment.contains("eventInitiator"));
    EXPECT_FALSE(appointment.contains("eventParticipant"));
}
