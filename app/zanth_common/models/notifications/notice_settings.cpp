/*
 * Reads and writes notice preferences, sub-group switches and remembered calls as JSON, and builds
 * the switches of a section's notice page. The written switches carry names and states but no
 * titles; the fixed names and titles come from noticeGroupsOf. buildNoticeSwitches joins the two:
 * the table decides which switches exist and in what order, and the stored options decide which of
 * them are off.
 */
#include "notice_settings.h"

#include "zanth_common/utils/json.h"

namespace zanth {

namespace {

QString noticeFlagText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A missing value is written as null rather than left out, so an object built with this holds the
// same keys whatever is set.
void putOptional(boost::json::object& o, boost::json::string_view key, const std::optional<QString>& value) {
    if (value)
        o[key] = json::fromQString(*value);
    else
        o[key] = nullptr;
}

} // namespace

NoticeSettings NoticeSettings::fromJson(const boost::json::object& o) {
    // There are two different fallbacks here: a missing "entry" is read as "all", while a text
    // that names no section becomes AppEntryType::unknown.
    NoticeSettings settings(AppEntryTypeName::fromName(json::string(o, "entry", QStringLiteral("all"))));
    // Passing the setting's own value as the default keeps the defaults in one place, the member
    // initializers of the class.
    settings.showPush = json::boolean(o, "showPush", settings.showPush);
    settings.showAtMainPage = json::boolean(o, "showAtMainPage", settings.showAtMainPage);
    settings.showMessengerInvites = json::boolean(o, "showMessengerInvites", settings.showMessengerInvites);
    settings.showMessengerPrivateMessages =
        json::boolean(o, "showMessengerPrivateMessages", settings.showMessengerPrivateMessages);
    settings.showMessengerMessageContent =
        json::boolean(o, "showMessengerMessageContent", settings.showMessengerMessageContent);
    return settings;
}

boost::json::object NoticeSettings::toJson() const {
    return {{"entry", json::fromQString(AppEntryTypeName::name(entry))},
            {"showPush", showPush},
            {"showAtMainPage", showAtMainPage},
            {"showMessengerInvites", showMessengerInvites},
            {"showMessengerPrivateMessages", showMessengerPrivateMessages},
            {"showMessengerMessageContent", showMessengerMessageContent}};
}

QString NoticeSettings::toString() const {
    return QStringLiteral("showPush: %1,\nshowAtMainPage: %2,\nshowMessengerInvites: %3,\n"
                          "showMessengerPrivateMessages: %4,\nshowMessengerMessageContent: %5,")
        .arg(noticeFlagText(showPush), noticeFlagText(showAtMainPage), noticeFlagText(showMessengerInvites),
             noticeFlagText(showMessengerPrivateMessages), noticeFlagText(showMessengerMessageContent));
}

NoticeSettingsGroup NoticeSettingsGroup::fromJson(const boost::json::object& o) {
    NoticeSettingsGroup group;
    group.name = json::optionalString(o, "name");
    group.title = json::string(o, "title");
    group.enabled = json::boolean(o, "enabled", true);
    return group;
}

boost::json::object NoticeSettingsGroup::toJson() const {
    boost::json::object o;
    // The key is left out when there is no name, and the title is not written at all, since
    // buildNoticeSwitches takes it from the section's table.
    if (name)
        o["name"] = json::fromQString(*name);
    o["enabled"] = enabled;
    return o;
}

QString NoticeSettingsGroup::toString() const {
    // Both texts go into one arg() call, which fills the places in a single pass. With chained
    // calls a title that itself contains "%2" would be changed by the second one.
    return QStringLiteral("title: %1\nenabled: %2").arg(title, noticeFlagText(enabled));
}

NoticeSettingsGroupOptions NoticeSettingsGroupOptions::fromJson(const boost::json::object& o) {
    NoticeSettingsGroupOptions options;
    options.enabled = json::boolean(o, "enabled", true);
    options.title = json::string(o, "title");
    if (const boost::json::array* groups = json::optionalArray(o, "groups")) {
        for (const boost::json::value& item : *groups) {
            // One item of another type fails the whole read; it is not skipped.
            if (!item.is_object())
                throw json::ReadError("\"groups\" holds a value that is not an object");
            options.groups.append(NoticeSettingsGroup::fromJson(item.as_object()));
        }
    }
    return options;
}

boost::json::object NoticeSettingsGroupOptions::toJson() const {
    boost::json::object o;
    // An empty list is left out instead of written as an empty array. fromJson treats the absent
    // key as no groups, so both forms read back alike.
    if (!groups.isEmpty()) {
        boost::json::array list;
        for (const NoticeSettingsGroup& group : groups)
            list.push_back(group.toJson());
        o["groups"] = std::move(list);
    }
    o["enabled"] = enabled;
    return o;
}

// The first text of each pair is the key that stored switches are matched by. Changing one
// detaches the state saved under the old name, and that switch comes back enabled; changing a
// title affects only what is shown.
QList<NoticeGroupValue> noticeGroupsOf(AppEntryType section) {
    switch (section) {
    case AppEntryType::motivation:
        return {{"accrual_write_off", "Начисление и списание"},
                {"task_completion_status", "Статусы выполнения задания"},
                {"product_order", "Статусы заказа"},
                {"new_company", "Новая кампания"}};
    case AppEntryType::ideas:
        return {{"create_idea", "Создание идеи"},
                {"review_idea", "Рассмотрение идеи"},
                {"request_for_additional_information", "Запрос доп. информации"},
                {"vote", "Голосование"}};
    case AppEntryType::messenger:
        return {{"new_message_private", "Новое сообщение"},
                {"invite_group", "Приглашение в группу"},
                {"invite_channel", "Приглашение в канал"},
                {"new_message_group", "Новое сообщение в группу"},
                {"new_message_channel", "Новое сообщение в канал"}};
    case AppEntryType::claims:
        return {{"request_status_done", "Оповещение об исполнении заявки"},
                {"request_status_rejected", "Оповещении об отклонении заявки"},
                {"request_status_in_progress", "Оповещение о взятии заявки в работу"}};
    default:
        return {};
    }
}

NoticeSettingsGroupOptions buildNoticeSwitches(AppEntryType section,
                                               const NoticeSettingsGroupOptions& stored) {
    NoticeSettingsGroupOptions result = stored.copy();
    // The copy is made for its enabled flag and title. Its groups are dropped and rebuilt from the
    // table, so a stored name that the section does not list disappears from the result.
    result.groups.clear();
    for (const NoticeGroupValue& value : noticeGroupsOf(section)) {
        NoticeSettingsGroup group;
        group.name = value.uniqueName;
        group.title = value.title;
        // A switch without a stored match keeps the default, enabled. For claims with only
        // "request_status_rejected" stored as off, the result is on, off, on. If a name is stored
        // twice, the first one counts, and a stored group without a name matches nothing.
        for (const NoticeSettingsGroup& saved : stored.groups) {
            if (saved.name == value.uniqueName) {
                group.enabled = saved.enabled;
                break;
            }
        }
        result.groups.append(group);
    }
    return result;
}

CallLog CallLog::fromJson(const boost::json::object& o) {
    CallLog log;
    log.callId = json::optionalString(o, "call_id");
    log.callerName = json::optionalString(o, "caller_name");
    log.roomId = json::optionalString(o, "room_id");
    log.callerId = json::optionalString(o, "caller_id");
    log.inviteeId = json::optionalString(o, "invitee_id");
    if (const boost::json::value* video = json::find(o, "has_video"); !json::isAbsent(video)) {
        if (!video->is_string())
            throw json::ReadError("\"has_video\" must be a text");
        // Only the exact text "true" turns the flag on; "True" or "1" is read as false without an
        // error.
        log.hasVideo = video->as_string() == "true";
    }
    return log;
}

boost::json::object CallLog::toJson() const {
    boost::json::object o;
    putOptional(o, "call_id", callId);
    putOptional(o, "caller_name", callerName);
    putOptional(o, "room_id", roomId);
    putOptional(o, "caller_id", callerId);
    putOptional(o, "invitee_id", inviteeId);
    // Written as text, because fromJson throws on a JSON boolean under this key.
    o["has_video"] = hasVideo ? "true" : "false";
    return o;
}

QString CallLog::toString() const {
    // The call id and the video flag are not part of this text. A missing value shows as the word
    // null.
    return QStringLiteral("callerName=") + callerName.value_or(QStringLiteral("null")) +
           QStringLiteral(", roomId=") + roomId.value_or(QStringLiteral("null")) +
           QStringLiteral(", callerId=") + callerId.value_or(QStringLiteral("null")) +
           QStringLiteral(", inviteeId=") + inviteeId.value_or(QStringLiteral("null"));
}

} // namespace zanth
