#pragma once

#include "app_entry_type.h"

#include <boost/json.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace zanth {

// The local notice preferences of one section; nothing changes them after construction.
struct NoticeSettings {
    AppEntryType entry = AppEntryType::all;
    bool showPush = true;
    bool showAtMainPage = true;
    bool showMessengerInvites = false;
    bool showMessengerPrivateMessages = false;
    bool showMessengerMessageContent = false;

    explicit NoticeSettings(AppEntryType entryType) : entry(entryType) {}
    // Absent keys keep the initial values; throws json::ReadError on a wrong type.
    static NoticeSettings fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    QString toString() const;
    bool operator==(const NoticeSettings&) const = default;
};

// One sub-group switch of a section.
struct NoticeSettingsGroup {
    std::optional<QString> name;
    QString title;
    bool enabled = true;

    static NoticeSettingsGroup fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    QString toString() const;
    bool operator==(const NoticeSettingsGroup&) const = default;
};

// The push switches of one section, stored under "PUSH_TOGGLES".
struct NoticeSettingsGroupOptions {
    bool enabled = true;
    QString title;
    QList<NoticeSettingsGroup> groups;

    static NoticeSettingsGroupOptions fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    NoticeSettingsGroupOptions copy() const { return *this; }
    bool operator==(const NoticeSettingsGroupOptions&) const = default;
};

struct NoticeGroupValue {
    QString uniqueName;
    QString title;
};

// The sub-groups of a section in page order; empty for sections without any.
QList<NoticeGroupValue> noticeGroupsOf(AppEntryType section);

// The section's switches for the notice page: one per sub-group, enabled unless the stored
// options switch that name off.
NoticeSettingsGroupOptions buildNoticeSwitches(AppEntryType section,
                                               const NoticeSettingsGroupOptions& stored);

// One remembered call.
struct CallLog {
    std::optional<QString> callId;
    std::optional<QString> callerName;
    std::optional<QString> roomId;
    std::optional<QString> callerId;
    std::optional<QString> inviteeId;
    bool hasVideo = false;

    // "has_video" must be text when present; throws json::ReadError otherwise.
    static CallLog fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    QString toString() const;
    bool operator==(const CallLog&) const = default;
};

} // namespace zanth
