#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "support/json_compare.h"
#include "zanth_common/models/notifications/notice_settings.h"
#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/utils/json.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zanth;

namespace {

boost::json::object object(std::string_view text) {
    return boost::json::parse(text).as_object();
}

const DazezCalendarNotificationPayload*
calendarOf(const std::shared_ptr<const NotificationPayload>& payload) {
    return dynamic_cast<const DazezCalendarNotificationPayload*>(payload.get());
}

} // namespace

TEST(NotificationPayload, PlainReadsAndCalendarFallbacks) {
    const auto plain = NotificationPayload::fromJson(object("{}"));
    EXPECT_EQ(plain->entry, AppEntryType::unknown);
    EXPECT_TRUE(plain->title.isEmpty() && plain->message.isEmpty() && plain->clickUrl.isEmpty());
    EXPECT_EQ(NotificationPayload::fromJson(object(R"({"entry": "nonsense"})"))->entry,
              AppEntryType::unknown);
    EXPECT_THROW(NotificationPayload::fromJson(object(R"({"title": 3})")), json::ReadError);

    for (const char* text :
         {R"({"entry": "calendar", "entry_id": "{\"eventId\": \"e1\"}"})",
          R"({"entry": "calendar", "entry_id": "not json"})", R"({"entry": "calendar"})"}) {
        const auto read = NotificationPayload::fromJson(object(text));
        EXPECT_FALSE(calendarOf(read)) << text;
        EXPECT_EQ(read->entry, AppEntryType::calendar) << text;
    }
    EXPECT_THROW(NotificationPayload::fromJsonEncodedString("[1]"), json::ReadError);
}

TEST(NotificationPayload, CalendarPayloadKeepsItsEventTimeThroughItsText) {
    const auto read = NotificationPayload::fromJson(object(R"({
        "entry": "calendarLocalReminder", "title": "Встреча", "message": "Начало $DT",
        "entry_id": "{\"eventId\": \"e1\", \"noticeType\": \"REMIND\", \"sequence\": 2, \"seriesEventID\": \"s\"}",
        "occurAt": "2025-03-03T23:30:00", "duration": "60", "organizer": "Иван"})"));
    const auto* calendar = calendarOf(read);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->id, "e1");
    EXPECT_EQ(calendar->sequence, 2);
    EXPECT_EQ(calendar->durationMin, 60);
    EXPECT_EQ(calendar->from, QDateTime(QDate(2025, 3, 3), QTime(23, 30)));

    const auto back = NotificationPayload::fromJsonEncodedString(read->jsonEncodedString());
    const auto* again = calendarOf(back);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->from, calendar->from);
    EXPECT_EQ(again->organizer, "Иван");
    EXPECT_EQ(again->seriesEventId, "s");
    EXPECT_EQ(again->title, "Встреча");

    const QDateTime otherDay(QDate(2025, 3, 10), QTime(12, 0));
    EXPECT_EQ(calendar->prepairDescription(otherDay), "Начало 3 марта 2025 в 23:30 - 00:30 (04.03.2025)");
    DazezCalendarNotificationPayload today = *calendar;
    today.from = QDateTime(QDate(2025, 3, 10), QTime(9, 5));
    today.durationMin = 30;
    EXPECT_EQ(today.prepairDescription(otherDay), "Начало сегодня в 09:05 - 09:35");
    today.durationMin.reset();
    EXPECT_EQ(today.prepairDescription(otherDay), "Начало сегодня в 09:05");
    today.message.clear();
    EXPECT_FALSE(today.prepairDescription(otherDay));
}

TEST(NotificationPayload, RemoteMessagesWithoutASectionAreMarketing) {
    RemoteMessage dataOnly;
    dataOnly.messageId = "m1";
    dataOnly.data = object(R"({"title": "Скидки", "message": "Только сегодня"})");
    const Notification marketing = Notification::fromFcmRemoteMessage(dataOnly);
    EXPECT_EQ(marketing.payload->entry, AppEntryType::mindBox);
    EXPECT_EQ(marketing.title, "Скидки");
    EXPECT_EQ(marketing.body, "Только сегодня");
    EXPECT_FALSE(marketing.messageId);

    RemoteMessage shown = dataOnly;
    shown.notification = RemoteMessage::Part{QStringLiteral("T"), std::nullopt};
    shown.data = object(R"({"entry": "news"})");
    const Notification news = Notification::fromFcmRemoteMessage(shown);
    EXPECT_EQ(news.payload->entry, AppEntryType::news);
    EXPECT_EQ(news.title, "T");
    EXPECT_EQ(news.body, "");
    EXPECT_EQ(news.messageId, "m1");
}

TEST(NoticeSettings, OptionsGroupsAndCallLog) {
    const auto options = NoticeSettingsGroupOptions::fromJson(object("{}"));
    EXPECT_TRUE(options.enabled());
    EXPECT_TRUE(options.groups().isEmpty());
    EXPECT_TRUE(
        testsupport::jsonEquals(R"({"enabled": true})", json::serialize(options.toJson()).toStdString()));
    const auto group = NoticeSettingsGroup::fromJson(object(R"({"title": "x"})"));
    EXPECT_FALSE(group.name());
    EXPECT_TRUE(
        testsupport::jsonEquals(R"({"enabled": true})", json::serialize(group.toJson()).toStdString()));

    const auto stored = NoticeSettingsGroupOptions::fromJson(
        object(R"({"enabled": false, "groups": [{"name": "invite_group", "enabled": false}]})"));
    const auto switches = buildNoticeSwitches(AppEntryType::messenger, stored);
    ASSERT_EQ(switches.groups().size(), 5);
    EXPECT_EQ(switches.groups()[1].title(), "Приглашение в группу");
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"groups": [{"name": "new_message_private", "enabled": true}, {"name": "invite_group", "enabled": false},
            {"name": "invite_channel", "enabled": true}, {"name": "new_message_group", "enabled": true},
            {"name": "new_message_channel", "enabled": true}], "enabled": false})",
        json::serialize(switches.toJson()).toStdString()));
    EXPECT_TRUE(buildNoticeSwitches(AppEntryType::news, stored).groups().isEmpty());

    struct Case {
        const char* json;
        bool hasVideo;
    };
    for (const Case& c : {Case{"{}", false}, Case{R"({"has_video": "TRUE"})", false},
                          Case{R"({"has_video": "true"})", true}, Case{R"({"has_video": null})", false}})
        EXPECT_EQ(CallLog::fromJson(object(c.json)).hasVideo, c.hasVideo) << c.json;
    EXPECT_THROW(CallLog::fromJson(object(R"({"has_video": true})")), json::ReadError);
    CallLog log =
        CallLog::fromJson(object(R"({"caller_name": "Ольга", "room_id": "!r", "has_video": "true"})"));
    EXPECT_EQ(CallLog::fromJson(log.toJson()), log);
    EXPECT_EQ(log.toString(), "callerName=Ольга, roomId=!r, callerId=null, inviteeId=null");

    const NoticeSettings settings(AppEntryType::checkcode);
    EXPECT_EQ(NoticeSettings::fromJson(settings.toJson()), settings);
}

// The notice page binds to the switches and follows the user's taps; copies stand alone.
TEST(NoticeSettings, SwitchesAreObservable) {
    NoticeSettingsGroupOptions options = buildNoticeSwitches(
        AppEntryType::ideas, NoticeSettingsGroupOptions::fromJson(object(R"({"title": "Идеи"})")));
    QList<NoticeSettingsGroup> groups = options.groups();
    NoticeSettingsGroup& vote = groups[3];
    QProperty<QString> shown;
    shown.setBinding([&] {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(int(options.bindableEnabled().value()))
            .arg(options.bindableTitle().value())
            .arg(options.bindableGroups().value().size())
            .arg(vote.bindableTitle().value())
            .arg(int(vote.bindableEnabled().value()));
    });
    EXPECT_EQ(shown.value(), "1 Идеи 4 Голосование 1");

    const NoticeSettingsGroupOptions before = options.copy();
    vote.setEnabled(false);
    EXPECT_EQ(shown.value(), "1 Идеи 4 Голосование 0");
    options.setGroups(groups);
    options.setEnabled(false);
    options.setTitle("x");
    EXPECT_EQ(shown.value(), "0 x 4 Голосование 0");
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"groups": [{"name": "create_idea", "enabled": true}, {"name": "review_idea", "enabled": true},
            {"name": "request_for_additional_information", "enabled": true},
            {"name": "vote", "enabled": false}], "enabled": false})",
        json::serialize(options.toJson()).toStdString()));
    EXPECT_TRUE(before.enabled());
    EXPECT_TRUE(before.groups()[3].enabled());
    EXPECT_NE(before, options);
    EXPECT_EQ(NoticeSettingsGroupOptions(options), options);

    NoticeSettings section(AppEntryType::news);
    QProperty<bool> anyShown;
    anyShown.setBinding([&] {
        return section.bindableShowPush().value() || section.bindableShowAtMainPage().value() ||
               section.bindableShowMessengerInvites().value() ||
               section.bindableShowMessengerPrivateMessages().value() ||
               section.bindableShowMessengerMessageContent().value();
    });
    EXPECT_TRUE(anyShown.value());
    section.bindableShowPush().setValue(false);
    section.bindableShowAtMainPage().setValue(false);
    EXPECT_FALSE(anyShown.value());
    section.bindableShowMessengerMessageContent().setValue(true);
    EXPECT_TRUE(anyShown.value());
    EXPECT_NE(section, NoticeSettings(AppEntryType::news));
    EXPECT_EQ(NoticeSettings::fromJson(section.toJson()), section);
}

TEST(NoticeSettings, FlavourDefaultsAndTheStoredCallLog) {
    QList<AppEntryType> vesk;
    for (const QString& text : StorageSettings::veskNoticesSettings())
        vesk << NoticeSettings::fromJson(boost::json::parse(text.toStdString()).as_object()).entry;
    EXPECT_EQ(vesk, (QList<AppEntryType>{AppEntryType::all, AppEntryType::news, AppEntryType::checkcode}));

    QTemporaryDir dir;
    auto settings =
        testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    settings->setCallsLog(std::vector<boost::json::object>{object(R"({"has_video": true})")});
    CallLog call;
    call.roomId = "!r";
    call.hasVideo = true;
    settings->addCallLog(call);
    const std::vector<CallLog> entries = settings->callLogEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], call);
}
