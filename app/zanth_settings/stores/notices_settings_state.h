#pragma once

#include "zanth_common/models/notifications/app_entry_type.h"
#include "zanth_common/models/notifications/notice_settings.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QStringList>

#include <memory>
#include <vector>

namespace zanth {
class CalendarNoticeSettingsState;
class StorageSettings;
class UserSettingsRepository;
} // namespace zanth

namespace zanth::settings {

// The push switches of one section ("PUSH_TOGGLES" / the section's name): its main switch and
// its finer ones. A flip shows at once; one save runs at a time, a flip made meanwhile is saved
// when it ends, and a refused save puts back what the server last accepted. The calendar's
// section is the calendar reminder store's and is never saved here.
class NoticesSettingsGroupState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        UserSettingsRepository* repository = nullptr; // required
        StorageSettings* storage = nullptr;           // required
        // The "all" section switches the calendar's reminders with it.
        CalendarNoticeSettingsState* calendar = nullptr;
    };

    NoticesSettingsGroupState(AppEntryType section, Collaborators collaborators, QObject* parent = nullptr);
    ~NoticesSettingsGroupState() override;

    AppEntryType section() const { return m_section; }
    // The stored options of the section (defaults for none or an unreadable one), with its
    // finer switches in their fixed order.
    void initialize();
    void dispose();

    NoticeSettingsGroupOptions noticesSettingsGroup() const { return m_options.value(); }
    QBindable<NoticeSettingsGroupOptions> bindableNoticesSettingsGroup() { return &m_options; }
    bool isEnabled() const { return m_options.value().enabled(); }
    bool showAlertDialog() const { return m_showAlertDialog.value(); }
    QBindable<bool> bindableShowAlertDialog() { return &m_showAlertDialog; }
    void setShowAlert() { m_showAlertDialog = false; }

    void toggleNoticeOptionAll();
    void toggleNoticeOptionGroup(const QString& name);

    // The section's title on the page.
    static QString titleOf(AppEntryType section);

private:
    void startSave();
    QCoro::Task<void> saveQueued();
    void storeLocally(const NoticeSettingsGroupOptions& options);

    const AppEntryType m_section;
    Collaborators m_collaborators;
    QProperty<NoticeSettingsGroupOptions> m_options;
    QProperty<bool> m_showAlertDialog{false};
    NoticeSettingsGroupOptions m_accepted;
    bool m_saving = false;
    bool m_again = false;
    Lifetime m_lifetime;
};

// The notification settings page's store: one section store per tab, in the tabs' order.
class NoticesSettingsState : public QObject {
    Q_OBJECT
public:
    explicit NoticesSettingsState(NoticesSettingsGroupState::Collaborators collaborators, QObject* parent = nullptr);
    ~NoticesSettingsState() override;

    static const QList<AppEntryType>& availableNotificationsEntries();
    static QStringList tabKeys();
    // The tab's position; 0 for an empty or unknown key.
    static int getIndex(const QString& tabKey);

    void initialize();
    void dispose();

    // In the order of availableNotificationsEntries; empty before initialize and after dispose.
    QList<NoticesSettingsGroupState*> tabs() const;
    NoticesSettingsGroupState* tab(AppEntryType section) const;
    bool allNotificationsDisabled() const { return m_allDisabled.value(); }
    QBindable<bool> bindableAllNotificationsDisabled() { return &m_allDisabled; }

private:
    NoticesSettingsGroupState::Collaborators m_collaborators;
    std::vector<std::unique_ptr<NoticesSettingsGroupState>> m_tabs;
    QProperty<int> m_revision{0};
    QProperty<bool> m_allDisabled{false};
};

} // namespace zanth::settings
