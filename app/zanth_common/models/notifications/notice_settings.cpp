#include "notice_settings.h"

#include "zanth_common/utils/json.h"

namespace zanth {

namespace {

QString flagText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void putOptional(boost::json::object& o, boost::json::string_view key, const std::optional<QString>& value) {
    if (value)
        o[key] = json::fromQString(*value);
    else
        o[key] = nullptr;
}

} // namespace

// Copies take the values, not the bindings: a copy stands on its own.
NoticeSettings::NoticeSettings(const NoticeSettings& other) : entry(other.entry) {
    *this = other;
}

NoticeSettings& NoticeSettings::operator=(const NoticeSettings& other) {
    entry = other.entry;
    m_showPush = other.showPush();
    m_showAtMainPage = other.showAtMainPage();
    m_showMessengerInvites = other.showMessengerInvites();
    m_showMessengerPrivateMessages = other.showMessengerPrivateMessages();
    m_showMessengerMessageContent = other.showMessengerMessageContent();
    return *this;
}

bool NoticeSettings::operator==(const NoticeSettings& o) const {
    return entry == o.entry && showPush() == o.showPush() && showAtMainPage() == o.showAtMainPage() &&
           showMessengerInvites() == o.showMessengerInvites() &&
           showMessengerPrivateMessages() == o.showMessengerPrivateMessages() &&
           showMessengerMessageContent() == o.showMessengerMessageContent();
}

NoticeSettings NoticeSettings::fromJson(const boost::json::object& o) {
    NoticeSettings settings(AppEntryTypeName::fromName(json::string(o, "entry", QStringLiteral("all"))));
    settings.m_showPush = json::boolean(o, "showPush", settings.showPush());
    settings.m_showAtMainPage = json::boolean(o, "showAtMainPage", settings.showAtMainPage());
    settings.m_showMessengerInvites =
        json::boolean(o, "showMessengerInvites", settings.showMessengerInvites());
    settings.m_showMessengerPrivateMessages =
        json::boolean(o, "showMessengerPrivateMessages", settings.showMessengerPrivateMessages());
    settings.m_showMessengerMessageContent =
        json::boolean(o, "showMessengerMessageContent", settings.showMessengerMessageContent());
    return settings;
}

boost::json::object NoticeSettings::toJson() const {
    return {{"entry", json::fromQString(AppEntryTypeName::name(entry))},
            {"showPush", showPush()},
            {"showAtMainPage", showAtMainPage()},
            {"showMessengerInvites", showMessengerInvites()},
            {"showMessengerPrivateMessages", showMessengerPrivateMessages()},
            {"showMessengerMessageContent", showMessengerMessageContent()}};
}

QString NoticeSettings::toString() const {
    return QStringLiteral("showPush: %1,\nshowAtMainPage: %2,\nshowMessengerInvites: %3,\n"
                          "showMessengerPrivateMessages: %4,\nshowMessengerMessageContent: %5,")
        .arg(flagText(showPush()), flagText(showAtMainPage()), flagText(showMessengerInvites()),
             flagText(showMessengerPrivateMessages()), flagText(showMessengerMessageContent()));
}

NoticeSettingsGroup::NoticeSettingsGroup(std::optional<QString> name, const QString& title, bool enabled)
    : m_name(std::move(name)), m_title(title), m_enabled(enabled) {}

NoticeSettingsGroup::NoticeSettingsGroup(const NoticeSettingsGroup& other)
    : NoticeSettingsGroup(other.name(), other.title(), other.enabled()) {}

NoticeSettingsGroup& NoticeSettingsGroup::operator=(const NoticeSettingsGroup& other) {
    m_name = other.name();
    m_title = other.title();
    m_enabled = other.enabled();
    return *this;
}

bool NoticeSettingsGroup::operator==(const NoticeSettingsGroup& o) const {
    return name() == o.name() && title() == o.title() && enabled() == o.enabled();
}

NoticeSettingsGroup NoticeSettingsGroup::fromJson(const boost::json::object& o) {
    return NoticeSettingsGroup(json::optionalString(o, "name"), json::string(o, "title"),
                               json::boolean(o, "enabled", true));
}

boost::json::object NoticeSettingsGroup::toJson() const {
    boost::json::object o;
    if (const std::optional<QString> groupName = name())
        o["name"] = json::fromQString(*groupName);
    o["enabled"] = enabled();
    return o;
}

QString NoticeSettingsGroup::toString() const {
    return QStringLiteral("title: %1\nenabled: %2").arg(title(), flagText(enabled()));
}

NoticeSettingsGroupOptions::NoticeSettingsGroupOptions(const NoticeSettingsGroupOptions& other) {
    *this = other;
}

NoticeSettingsGroupOptions& NoticeSettingsGroupOptions::operator=(const NoticeSettingsGroupOptions& other) {
    m_enabled = other.enabled();
    m_title = other.title();
    m_groups = other.groups();
    return *this;
}

bool NoticeSettingsGroupOptions::operator==(const NoticeSettingsGroupOptions& o) const {
    return enabled() == o.enabled() && title() == o.title() && groups() == o.groups();
}

NoticeSettingsGroupOptions NoticeSettingsGroupOptions::fromJson(const boost::json::object& o) {
    NoticeSettingsGroupOptions options;
    options.m_enabled = json::boolean(o, "enabled", true);
    options.m_title = json::string(o, "title");
    if (const boost::json::array* list = json::optionalArray(o, "groups")) {
        QList<NoticeSettingsGroup> groups;
        for (const boost::json::value& item : *list) {
            if (!item.is_object())
                throw json::ReadError("\"groups\" holds a value that is not an object");
            groups.append(NoticeSettingsGroup::fromJson(item.as_object()));
        }
        options.m_groups = groups;
    }
    return options;
}

boost::json::object NoticeSettingsGroupOptions::toJson() const {
    boost::json::object o;
    const QList<NoticeSettingsGroup> list = groups();
    if (!list.isEmpty()) {
        boost::json::array written;
        for (const NoticeSettingsGroup& group : list)
            written.push_back(group.toJson());
        o["groups"] = std::move(written);
    }
    o["enabled"] = enabled();
    return o;
}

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
    const QList<NoticeSettingsGroup> saved = stored.groups();
    QList<NoticeSettingsGroup> switches;
    for (const NoticeGroupValue& value : noticeGroupsOf(section)) {
        NoticeSettingsGroup group(value.uniqueName, value.title);
        for (const NoticeSettingsGroup& savedGroup : saved) {
            if (savedGroup.name() == value.uniqueName) {
                group.setEnabled(savedGroup.enabled());
                break;
            }
        }
        switches.append(group);
    }
    result.setGroups(switches);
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
    o["has_video"] = hasVideo ? "true" : "false";
    return o;
}

QString CallLog::toString() const {
    return QStringLiteral("callerName=") + callerName.value_or(QStringLiteral("null")) +
           QStringLiteral(", roomId=") + roomId.value_or(QStringLiteral("null")) +
           QStringLiteral(", callerId=") + callerId.value_or(QStringLiteral("null")) +
           QStringLiteral(", inviteeId=") + inviteeId.value_or(QStringLiteral("null"));
}

} // namespace zanth
