// The calendar's client against the stand's calendar service, at the stand's day 5 March 2025 in
// Moscow: series as occurrences, the answers' bodies, the assistant's view, the production
// calendar and the Dazez Notes password.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_common/models/calendar/mock_days.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/utils/clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QUuid>

#include <ctime>
#include <map>

namespace zanth::calendar {
namespace {

QDateTime moscow(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

class CalendarStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Moscow");
        tzset();
        // The client's clock at the stand's day: the production calendar asks for the current year.
        clock::setNow([] { return moscow(2025, 3, 5, 12, 0); });
        SignedInStand::SetUp();
        stand.control("PUT", "/_stand/clock", R"({"today": "2025-03-05", "zone": "Europe/Moscow"})");
        stand.clearRequests();
        DazezCalendarRepository::Collaborators c;
        c.api = &api();
        c.userErrors = &userErrors();
        c.currentUser = [this] { return me; };
        c.viewedUpn = [this] { return viewed; };
        c.productionCalendarIds = [] { return std::pair(QStringLiteral("lumo-calendar"), QStringLiteral("8f14e45f")); };
        repository = std::make_unique<DazezCalendarRepository>(std::move(c));
        me = ZanthUser();
        me->upn = QStringLiteral("ivan.petrov@go.lumo.test");
        me->email = QStringLiteral("Ivan.Petrov@go.lumo.test");
    }
    void TearDown() override {
        repository.reset();
        clock::setNow({});
        SignedInStand::TearDown();
        qputenv("TZ", m_oldTz);
        tzset();
    }

    QList<DazezCalendarEvent> march() {
        const auto result = runSync(repository->fetchMonthEvents(moscow(2025, 2, 22), moscow(2025, 4, 8)));
        EXPECT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
        return result.data.value_or(QList<DazezCalendarEvent>());
    }
    static QList<DazezCalendarEvent> titled(const QList<DazezCalendarEvent>& events, const QString& title) {
        QList<DazezCalendarEvent> out;
        for (const DazezCalendarEvent& e : events)
            if (e.title() == title)
                out << e;
        return out;
    }
    QJsonObject lastActionBody() {
        const auto sent = stand.requests("/lumo-calendar/api/v1/action");
        EXPECT_FALSE(sent.empty());
        return sent.empty() ? QJsonObject() : QJsonDocument::fromJson(sent.back().body).object();
    }

    std::unique_ptr<DazezCalendarRepository> repository;
    std::optional<ZanthUser> me;
    std::optional<QString> viewed;

private:
    QByteArray m_oldTz;
};

TEST_F(CalendarStand, ASeriesComesAsOccurrencesOfOneIdWithDistinctKeys) {
    const QList<DazezCalendarEvent> events = march();
    const QList<DazezCalendarEvent> standUps = titled(events, QStringLiteral("Ежедневная планёрка"));
    // Weekdays from 5 February (the series' start) within the window, less the 6 March exception.
    ASSERT_EQ(standUps.size(), 30);
    QSet<QString> keys;
    for (const DazezCalendarEvent& e : standUps) {
        EXPECT_EQ(e.id, standUps.first().id);
        EXPECT_TRUE(e.isSeriesOrException());
        EXPECT_EQ(e.start.time(), QTime(9, 30));
        EXPECT_NE(e.start.date(), QDate(2025, 3, 6));
        keys.insert(e.uniqId());
    }
    EXPECT_EQ(keys.size(), standUps.size());
    ASSERT_TRUE(standUps.first().recurrenceRule);
    EXPECT_EQ(standUps.first().recurrenceRule->humanFullFormat(),
              "Каждую неделю в понедельник, вторник, среду, четверг и пятницу");
    // The organiser is appended to the participants once; the room stays out of the people.
    const QList<ZanthUser> people = standUps.first().participants();
    EXPECT_EQ(std::count_if(people.begin(), people.end(), [](const ZanthUser& u) { return u.upn == QStringLiteral("ivan.petrov@go.lumo.test"); }), 1);
    EXPECT_EQ(standUps.first().participantsCount(), 6);
    // The monthly review on the second Tuesday; the Berlin call keeps 10:00 in Berlin.
    const auto review = titled(events, QStringLiteral("Ревью архитектуры"));
    ASSERT_EQ(review.size(), 1);
    EXPECT_EQ(review.first().start, moscow(2025, 3, 11, 15, 0));
    EXPECT_EQ(review.first().recurrenceRule->humanFullFormat(), "Каждый месяц в 2-ой вторник");
    std::map<QDate, QTime> berlin;
    for (const DazezCalendarEvent& e : titled(events, QStringLiteral("Созвон с офисом в Берлине")))
        berlin[e.start.toUTC().date()] = e.start.toUTC().time();
    EXPECT_EQ(berlin.at(QDate(2025, 3, 27)), QTime(9, 0));
    EXPECT_EQ(berlin.at(QDate(2025, 4, 3)), QTime(8, 0));
    // Four meetings hold 10:00 today; one runs over midnight; the three invitations wait.
    int atTen = 0;
    for (const DazezCalendarEvent& e : events)
        atTen += e.start <= moscow(2025, 3, 5, 10) && e.end > moscow(2025, 3, 5, 10) ? 1 : 0;
    EXPECT_EQ(atTen, 4);
    EXPECT_EQ(titled(events, QStringLiteral("Ночной релиз")).first().timeDuration(), "22:00 - 10.03.25 01:30");
    int invitations = 0;
    for (const DazezCalendarEvent& e : events)
        invitations += e.noticeType == QLatin1String("I") && e.start.date() <= QDate(2025, 3, 14) ? 1 : 0;
    EXPECT_GE(invitations, 3);
    const auto update = titled(events, QStringLiteral("Ретроспектива"));
    ASSERT_EQ(update.size(), 1);
    EXPECT_EQ(update.first().noticeType, "U");

    // One event by its rescheduled id or its notice, one occurrence by its recurrence id.
    for (const QString& id : {*update.first().notificationIdOld, *update.first().notificationId}) {
        const auto found = runSync(repository->fetchEventById(id, true, QStringLiteral("U")));
        ASSERT_TRUE(found.isSuccess()) << id.toStdString() << ": " << found.errorMessage().toStdString();
        EXPECT_EQ(found.data->uniqId(), update.first().uniqId());
    }
    const DazezCalendarEvent& monday = standUps.at(5);
    const auto occurrence = runSync(repository->fetchEventById(monday.id, false, QStringLiteral("A"), monday.seriesEventID));
    ASSERT_TRUE(occurrence.isSuccess()) << occurrence.errorMessage().toStdString();
    EXPECT_EQ(occurrence.data->start, monday.start);
    EXPECT_EQ(stand.requests("/lumo-calendar/api/v1/event/" + monday.id + "/series/" + *monday.seriesEventID).size(), 1u);
    EXPECT_FALSE(runSync(repository->fetchEventById(monday.id, false, QStringLiteral("A"), QStringLiteral("20990101T000000Z")))
                     .isSuccess());
}

TEST_F(CalendarStand, AnEmptyIdGetsAUuidInAPeriodOnly) {
    stand.script({.method = "GET", .path = "/lumo-calendar/api/v1/event", .json = R"({"success": true, "data": [
        {"eventTopic": "Без номера", "dateTimeEventStart": "2025-03-05T07:00:00Z", "dateTimeEventEnd": "2025-03-05T08:00:00Z",
         "eventInitiator": {"userPrincipalName": "olga.smirnova@go.lumo.test"},
         "eventParticipant": [{"userPrincipalName": "olga.smirnova@go.lumo.test"}]}]})", .times = 2});
    const auto period = runSync(repository->fetchMonthEvents(moscow(2025, 3, 1), moscow(2025, 4, 1)));
    ASSERT_TRUE(period.isSuccess());
    ASSERT_EQ(period.data->size(), 1);
    EXPECT_FALSE(QUuid::fromString(period.data->first().id).isNull());
    EXPECT_EQ(period.data->first().participantsCount(), 1) << "an organiser already listed is not added";
    const auto day = runSync(repository->fetchDayEvents(moscow(2025, 3, 5, 13)));
    ASSERT_TRUE(day.isSuccess());
    EXPECT_EQ(day.data->first().id, "");
    const auto sent = stand.requests("/lumo-calendar/api/v1/event");
    ASSERT_EQ(sent.size(), 2u);
    const QUrlQuery query(sent.back().query);
    EXPECT_EQ(query.queryItemValue("since", QUrl::FullyDecoded), "2025-03-04T21:00:00.000Z");
    EXPECT_EQ(query.queryItemValue("before", QUrl::FullyDecoded), "2025-03-05T21:00:00.000Z");
    EXPECT_FALSE(query.hasQueryItem("upn"));
}

TEST_F(CalendarStand, AnswersSendTheirBodiesAndChangeTheCalendar) {
    const QList<DazezCalendarEvent> events = march();
    const auto english = titled(events, QStringLiteral("Английский язык"));
    ASSERT_FALSE(english.isEmpty());
    ASSERT_EQ(english.first().noticeType, "I");
    ASSERT_TRUE(runSync(repository->acceptInvite(english.first())).isSuccess());
    QJsonObject body = lastActionBody();
    EXPECT_EQ(body.value("reactionType"), "accept");
    EXPECT_EQ(body.value("recurrenceId"), *english.first().seriesEventID);
    EXPECT_EQ(body.value("noticeType"), "I");
    EXPECT_FALSE(body.contains("eventId")) << "an invitation is answered by its notice";
    ASSERT_TRUE(runSync(repository->declineInvite(english.first())).isSuccess());
    body = lastActionBody();
    EXPECT_EQ(body.value("reactionType"), "decline");
    EXPECT_FALSE(body.contains("recurrenceId"));
    EXPECT_TRUE(titled(march(), QStringLiteral("Английский язык")).isEmpty()) << "declined whole, it leaves";

    // An accepted occurrence declined alone leaves alone.
    const auto planning = titled(events, QStringLiteral("Планирование спринта"));
    ASSERT_GE(planning.size(), 2);
    ASSERT_TRUE(runSync(repository->declineInvite(planning.first())).isSuccess());
    EXPECT_EQ(lastActionBody().value("recurrenceId"), *planning.first().seriesEventID);
    EXPECT_EQ(titled(march(), QStringLiteral("Планирование спринта")).size(), planning.size() - 1);

    struct Cancel {
        const char* title;
        const char* reaction;
    };
    for (const Cancel& c : {Cancel{"Интервью с кандидатом", "cancel"}, Cancel{"Синк с дизайном", "removecancelled"},
                            Cancel{"Приём у врача", "delete"}}) {
        const auto found = titled(events, QString::fromUtf8(c.title));
        ASSERT_EQ(found.size(), 1) << c.title;
        const auto cancelled = runSync(repository->cancelEvent(found.first()));
        EXPECT_TRUE(cancelled.isSuccess()) << c.title << ": " << cancelled.errorMessage().toStdString();
        EXPECT_EQ(lastActionBody().value("reactionType"), c.reaction) << c.title;
        EXPECT_TRUE(titled(march(), QString::fromUtf8(c.title)).isEmpty()) << c.title;
    }

    // Delegated, it leaves and reaches the colleague as an invitation; to a colleague without an
    // e-mail it is refused before anything is sent.
    const auto party = titled(events, QStringLiteral("Новогодний корпоратив"));
    ASSERT_EQ(party.size(), 1);
    for (const std::optional<QString>& mail : {std::optional<QString>(), std::optional<QString>(QString()),
                                               std::optional<QString>(QStringLiteral("  "))}) {
        ZanthUser mailless;
        mailless.upn = QStringLiteral("emp09@go.lumo.test");
        mailless.email = mail;
        const std::size_t sent = stand.requests("/lumo-calendar/api/v1/action").size();
        const auto refused = runSync(repository->delegateEventTo(party.first(), mailless));
        EXPECT_FALSE(refused.isSuccess());
        EXPECT_EQ(refused.errorMessage(), "Не удалось делегировать встречу");
        EXPECT_EQ(stand.requests("/lumo-calendar/api/v1/action").size(), sent) << "no empty \"delegateTo\"";
    }
    ZanthUser colleague;
    colleague.email = QStringLiteral("emp03@go.lumo.test");
    ASSERT_TRUE(runSync(repository->delegateEventTo(party.first(), colleague)).isSuccess());
    EXPECT_EQ(lastActionBody().value("delegateTo"), "emp03@go.lumo.test");
    EXPECT_TRUE(titled(march(), QStringLiteral("Новогодний корпоратив")).isEmpty());
    const QByteArray state = stand.control("GET", "/_stand/calendar");
    EXPECT_TRUE(state.contains(R"("emp03":"needs-action")")) << state.left(200).toStdString();
}

TEST_F(CalendarStand, AnAppointmentsUpdateSendsNoPeopleAndReadsBack) {
    auto appointment = titled(march(), QStringLiteral("Личное время"));
    ASSERT_EQ(appointment.size(), 1);
    DazezCalendarEvent event = appointment.first();
    event.setTitle(QStringLiteral("Личное время: спорт"));
    const auto updated = runSync(repository->updateEvent(event, true));
    ASSERT_TRUE(updated.isSuccess()) << updated.errorMessage().toStdString();
    ASSERT_TRUE(updated.data);
    EXPECT_EQ(updated.data->title(), "Личное время: спорт");
    EXPECT_EQ(updated.data->sequence, 1);
    const auto sent = stand.requests("/lumo-calendar/api/v1/event/");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().method, "PUT");
    const QJsonObject body = QJsonDocument::fromJson(sent.front().body).object();
    for (const char* key : {"eventInitiator", "eventParticipant", "duration", "conflictedWith", "isConflicted",
                            "exceptDates", "modified", "editSeries"})
        EXPECT_FALSE(body.contains(key)) << key;
    // One event by id, and an id that is no path segment of its own.
    const auto byId = runSync(repository->fetchEventById(event.id, false, QStringLiteral("A")));
    ASSERT_TRUE(byId.isSuccess());
    EXPECT_EQ(byId.data->title(), "Личное время: спорт");
    const auto odd = runSync(repository->fetchEventById(QStringLiteral("a/b?c"), false, QStringLiteral("A")));
    EXPECT_FALSE(odd.isSuccess());
    EXPECT_EQ(stand.requests("/lumo-calendar/api/v1/event/a%2Fb%3Fc").size(), 1u);
}

TEST_F(CalendarStand, AnAssistantReadsTheOwnersCalendarOnly) {
    viewed = QStringLiteral("olga.smirnova@go.lumo.test");
    const auto olga = runSync(repository->fetchMonthEvents(moscow(2025, 3, 1), moscow(2025, 4, 1)));
    ASSERT_TRUE(olga.isSuccess()) << olga.errorMessage().toStdString();
    EXPECT_EQ(titled(*olga.data, QStringLiteral("Совет директоров")).size(), 1);
    EXPECT_TRUE(stand.requests("/lumo-calendar/api/v1/event").back().query.contains("upn=olga.smirnova"));
    viewed = QStringLiteral("anna.sokolova@go.lumo.test");
    const auto refused = runSync(repository->fetchMonthEvents(moscow(2025, 3, 1), moscow(2025, 4, 1)));
    EXPECT_FALSE(refused.isSuccess());
    EXPECT_EQ(refused.errorMessage(), "Не удалось загрузить события в календарь за период 1 марта 2025 - 1 апреля 2025");
}

TEST_F(CalendarStand, TheProductionCalendarFallsBackToTheBuiltInOne) {
    const DaysResult days = runSync(repository->loadDays());
    ASSERT_EQ(days.days.size(), 122) << "the stand's 2025";
    EXPECT_EQ(days.days.value(QStringLiteral("2025.05.02")).type, DayType::WEEKEND);
    EXPECT_EQ(days.days.value(QStringLiteral("2025.01.07")).name, "Рождество Христово");
    const auto sent = stand.requests("/calendar/api/production-calendar/search/days");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().header(u"App-Id"), "lumo-calendar");
    EXPECT_EQ(QJsonDocument::fromJson(sent.front().body).object().value("data").toObject().value("period").toObject().value("start"),
              "2025-01-01T00:00:00.000Z");
    const auto counted = [](const QHash<QString, Day>& map) {
        std::map<DayType, int> counts;
        for (const Day& d : map)
            ++counts[d.type];
        return counts;
    };
    // The built-in days and, as they end with 2024, the 104 Saturdays and Sundays of 2025.
    const std::map<DayType, int> builtIn{{DayType::WEEKEND, 404 + 104}, {DayType::HOLIDAY, 65}, {DayType::SHORT, 15}, {DayType::VACATION, 8}};
    for (const char* mode : {"noContent", "error", "empty"}) {
        stand.control("PUT", "/_stand/calendar/days", QByteArray(R"({"mode": ")") + mode + "\"}");
        const DaysResult fallback = runSync(repository->loadDays());
        EXPECT_EQ(fallback.days.size(), 492 + 104) << mode;
        EXPECT_EQ(counted(fallback.days), builtIn) << mode;
        EXPECT_EQ(fallback.days.value(QStringLiteral("2025.03.08")).type, DayType::WEEKEND) << mode;
    }
    stand.control("PUT", "/_stand/calendar/days", R"({"mode": "normal"})");
    stand.script({.path = "/calendar/api/production-calendar/search/days", .fault = testsupport::StandFault::Drop, .times = 0});
    EXPECT_EQ(runSync(repository->loadDays()).days.size(), 492 + 104) << "a dropped connection";
}

TEST_F(CalendarStand, TheOrganiserDeletesAndOthersCannot) {
    const QList<DazezCalendarEvent> events = march();
    const auto release = titled(events, QStringLiteral("Ночной релиз"));
    ASSERT_EQ(release.size(), 1);
    ASSERT_TRUE(runSync(repository->deleteEvent(release.first())).isSuccess());
    EXPECT_EQ(stand.requests("/lumo-calendar/api/v1/event/").back().method, "DELETE");
    EXPECT_TRUE(titled(march(), QStringLiteral("Ночной релиз")).isEmpty());
    const auto demo = titled(events, QStringLiteral("Демо для заказчика"));
    ASSERT_EQ(demo.size(), 1);
    const auto refused = runSync(repository->deleteEvent(demo.first()));
    EXPECT_FALSE(refused.isSuccess());
    EXPECT_EQ(refused.errorMessage(), "Не удалось удалить встречу");
    EXPECT_EQ(titled(march(), QStringLiteral("Демо для заказчика")).size(), 1);
}

TEST_F(CalendarStand, ThePasswordGateChecksAndRegistersWithoutKeepingThePassword) {
    DazezNotesState::Collaborators c;
    c.checkPassword = [this] { return repository->checkLNPasswordRequirement(); };
    DazezNotesState gate(c);
    EXPECT_FALSE(gate.isPassEntryRequired()) << "authorised before any check";
    runSync(gate.checkPasswordRequirement());
    EXPECT_FALSE(gate.isPassEntryRequired());
    EXPECT_EQ(stand.requests("/lumo-calendar/api/v1/user/check").back().header(u"X-Auth-Login"), "Ivan.Petrov@go.lumo.test");

    stand.control("PUT", "/_stand/calendar/registrations", R"({"ivan.petrov": false})");
    runSync(gate.checkPasswordRequirement());
    EXPECT_TRUE(gate.isPassEntryRequired());
    EXPECT_EQ(gate.error(), "Не удалось проверить установленный пользователем пароль в Dazez Notes");
    EXPECT_FALSE(runSync(repository->fetchMonthEvents(moscow(2025, 3, 1), moscow(2025, 4, 1))).isSuccess());

    // Another user's address is no identity of this token.
    me->email = QStringLiteral("anna.sokolova@go.lumo.test");
    EXPECT_FALSE(runSync(repository->checkLNPasswordRequirement()).isSuccess());
    me->email = QStringLiteral("Ivan.Petrov@go.lumo.test");

    QList<QString> breadcrumbs;
    CrashReporter::instance().setSink([&](const CrashReport& r) { breadcrumbs << r.breadcrumbs; });
    const QString secret = QStringLiteral("Notes-Petrov2024");
    EXPECT_FALSE(runSync(repository->setDazezNotesPassword(QStringLiteral("wrong"), *me->email)).isSuccess());
    const auto registered = runSync(repository->setDazezNotesPassword(secret, *me->email));
    ASSERT_TRUE(registered.isSuccess()) << registered.errorMessage().toStdString();
    runSync(gate.checkPasswordRequirement());
    EXPECT_FALSE(gate.isPassEntryRequired());
    CrashReporter::instance().captureException(QStringLiteral("probe"));
    CrashReporter::instance().setSink({});
    QString logged;
    for (const LogEntry& e : ServiceRegistry::instance().get<LogsState>().allLogs()) {
        logged += e->request.fullUrl() + e->request.bodyText();
        if (e->response)
            logged += e->response->bodyText();
    }
    EXPECT_TRUE(logged.contains("/user/register"));
    EXPECT_FALSE(logged.contains(secret));
    for (const QString& crumb : breadcrumbs)
        EXPECT_FALSE(crumb.contains(secret)) << crumb.toStdString();
}

} // namespace
} // namespace zanth::calendar
