#pragma once

#include "app_entry_type.h"

#include <boost/json.hpp>

#include <QBindable>
#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace zanth {

// The local notice preferences of one section; nothing changes them after construction, but
// they are observable like every notice value. A copy is a new object with the same values.
class NoticeSettings {
public:
    explicit NoticeSettings(AppEntryType entryType) : entry(entryType) {}
    NoticeSettings(const NoticeSettings& other);
    NoticeSettings& operator=(const NoticeSettings& other);

    AppEntryType entry = AppEntryType::all;

    bool showPush() const { return m_showPush.value(); }
    bool showAtMainPage() const { return m_showAtMainPage.value(); }
    bool showMessengerInvites() const { return m_showMessengerInvites.value(); }
    bool showMessengerPrivateMessages() const { return m_showMessengerPrivateMessages.value(); }
    bool showMessengerMessageContent() const { return m_showMessengerMessageContent.value(); }
    QBindable<bool> bindableShowPush() { return &m_showPush; }
    QBindable<bool> bindableShowAtMainPage() { return &m_showAtMainPage; }
    QBindable<bool> bindableShowMessengerInvites() { return &m_showMessengerInvites; }
    QBindable<bool> bindableShowMessengerPrivateMessages() { return &m_showMessengerPrivateMessages; }
    QBindable<bool> bindableShowMessengerMessageContent() { return &m_showMessengerMessageContent; }

    // Absent keys keep the initial values; throws json::ReadError on a wrong type.
    static NoticeSettings fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    QString toString() const;
    bool operator==(const NoticeSettings& other) const;

private:
    QProperty<bool> m_showPush{true};
    QProperty<bool> m_showAtMainPage{true};
    QProperty<bool> m_showMessengerInvites{false};
    QProperty<bool> m_showMessengerPrivateMessages{false};
    QProperty<bool> m_showMessengerMessageContent{false};
};

// One sub-group switch of a section; observable. A copy is a new object with the same values.
class NoticeSettingsGroup {
public:
    explicit NoticeSettingsGroup(std::optional<QString> name = std::nullopt, const QString& title = {},
                                 bool enabled = true);
    NoticeSettingsGroup(const NoticeSettingsGroup& other);
    NoticeSettingsGroup& operator=(const NoticeSettingsGroup& other);

    std::optional<QString> name() const { return m_name.value(); }
    QString title() const { return m_title.value(); }
    bool enabled() const { return m_enabled.value(); }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    QBindable<std::optional<QString>> bindableName() { return &m_name; }
    QBindable<QString> bindableTitle() { return &m_title; }
    QBindable<bool> bindableEnabled() { return &m_enabled; }

    static NoticeSettingsGroup fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    QString toString() const;
    bool operator==(const NoticeSettingsGroup& other) const;

private:
    QProperty<std::optional<QString>> m_name;
    QProperty<QString> m_title;
    QProperty<bool> m_enabled{true};
};

// The push switches of one section, stored under "PUSH_TOGGLES"; observable. A copy (and
// copy()) is a new object with the same values.
class NoticeSettingsGroupOptions {
public:
    NoticeSettingsGroupOptions() = default;
    NoticeSettingsGroupOptions(const NoticeSettingsGroupOptions& other);
    NoticeSettingsGroupOptions& operator=(const NoticeSettingsGroupOptions& other);

    bool enabled() const { return m_enabled.value(); }
    QString title() const { return m_title.value(); }
    QList<NoticeSettingsGroup> groups() const { return m_groups.value(); }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setTitle(const QString& title) { m_title = title; }
    void setGroups(const QList<NoticeSettingsGroup>& groups) { m_groups = groups; }
    QBindable<bool> bindableEnabled() { return &m_enabled; }
    QBindable<QString> bindableTitle() { return &m_title; }
    QBindable<QList<NoticeSettingsGroup>> bindableGroups() { return &m_groups; }

    static NoticeSettingsGroupOptions fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    NoticeSettingsGroupOptions copy() const { return *this; }
    bool operator==(const NoticeSettingsGroupOptions& other) const;

private:
    QProperty<bool> m_enabled{true};
    QProperty<QString> m_title;
    QProperty<QList<NoticeSettingsGroup>> m_groups;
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
