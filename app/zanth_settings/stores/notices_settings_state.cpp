/*
 * Keeps the push switches in step between the page, the server and local storage. Loading builds
 * one store per section from its stored options; a flip changes the visible options first and then
 * enters a save loop. Options the server accepts become both the rollback point and the stored
 * copy. Disposing ends the lifetime that suspended saves check when they resume.
 */
#include "notices_settings_state.h"

#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/settings/storage_settings.h"
#include "zanth_common/stores/settings/calendar_notice_settings_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/json.h"

namespace zanth::settings {

namespace {

// Sections without a stored setting here, the calendar among them, read as an empty object, which
// initialize takes as nothing stored and turns into the defaults.
boost::json::object storedOf(const StorageSettings& storage, AppEntryType section) {
    switch (section) {
    case AppEntryType::all:
        return storage.notificationsSettingsAll();
    case AppEntryType::quizes:
        return storage.notificationsSettingsQuizes();
    case AppEntryType::motivation:
        return storage.notificationsSettingsMotivation();
    case AppEntryType::messenger:
        return storage.notificationsSettingsMessenger();
    case AppEntryType::news:
        return storage.notificationsSettingsNews();
    case AppEntryType::ideas:
        return storage.notificationsSettingsIdeas();
    case AppEntryType::claims:
        return storage.notificationsSettingsClaims();
    default:
        return {};
    }
}

void writeStored(StorageSettings& storage, AppEntryType section, boost::json::object value) {
    switch (section) {
    case AppEntryType::all:
        storage.setNotificationsSettingsAll(std::move(value));
        break;
    case AppEntryType::quizes:
        storage.setNotificationsSettingsQuizes(std::move(value));
        break;
    case AppEntryType::motivation:
        storage.setNotificationsSettingsMotivation(std::move(value));
        break;
    case AppEntryType::messenger:
        storage.setNotificationsSettingsMessenger(std::move(value));
        break;
    case AppEntryType::news:
        storage.setNotificationsSettingsNews(std::move(value));
        break;
    case AppEntryType::ideas:
        storage.setNotificationsSettingsIdeas(std::move(value));
        break;
    case AppEntryType::claims:
        storage.setNotificationsSettingsClaims(std::move(value));
        break;
    default:
        break;
    }
}

} // namespace

NoticesSettingsGroupState::NoticesSettingsGroupState(AppEntryType section, Collaborators collaborators,
                                                     QObject* parent)
    : NetworkState(parent), m_section(section), m_collaborators(collaborators) {}

NoticesSettingsGroupState::~NoticesSettingsGroupState() = default;

QString NoticesSettingsGroupState::titleOf(AppEntryType section) {
    switch (section) {
    case AppEntryType::all:
        return QStringLiteral("Включить все PUSH-уведомления");
    case AppEntryType::quizes:
        return QStringLiteral("Уведомления раздела Опросы");
    case AppEntryType::motivation:
        return QStringLiteral("Уведомления раздела Плюшки");
    case AppEntryType::messenger:
        return QStringLiteral("Все уведомления мессенджера");
    case AppEntryType::news:
        return QStringLiteral("Уведомления о новостях");
    case AppEntryType::ideas:
        return QStringLiteral("Уведомления раздела Светлица");
    case AppEntryType::claims:
        return QStringLiteral("Уведомления раздела Заявки и Справки");
    default:
        return QStringLiteral("Включить PUSH-уведомления");
    }
}

void NoticesSettingsGroupState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    NoticeSettingsGroupOptions stored;
    const boost::json::object json = storedOf(*m_collaborators.storage, m_section);
    if (!json.empty()) {
        // A preference of the wrong shape reads as the defaults rather than keeping the page shut.
        try {
            stored = NoticeSettingsGroupOptions::fromJson(json);
        } catch (const std::exception&) {
            stored = NoticeSettingsGroupOptions();
        }
    }
    NoticeSettingsGroupOptions options = buildNoticeSwitches(m_section, stored);
    options.setTitle(titleOf(m_section));
    // What was loaded counts as accepted, so a first save that is refused falls back to these
    // options and not to blank ones.
    m_accepted = options;
    m_options = options;
}

void NoticesSettingsGroupState::dispose() {
    m_lifetime.end();
    // A save still waiting returns at its guard check and never reaches its own reset of m_saving,
    // so the flags are cleared here. Left set, m_saving would make startSave only queue after a
    // reopening.
    m_saving = false;
    m_again = false;
}

void NoticesSettingsGroupState::toggleNoticeOptionAll() {
    NoticeSettingsGroupOptions options = m_options.value();
    const bool enabled = !options.enabled();
    options.setEnabled(enabled);
    m_options = options;
    if (m_section == AppEntryType::all) {
        // The dialog flag is raised when the main switch goes off, not on, and stays up until
        // setShowAlert clears it.
        if (!enabled)
            m_showAlertDialog = true;
        // The reminders follow the new value: switching everything off never turns them on.
        if (m_collaborators.calendar)
            m_collaborators.calendar->setNoticeOption(enabled);
    }
    if (m_section != AppEntryType::calendar)
        startSave();
}

void NoticesSettingsGroupState::toggleNoticeOptionGroup(const QString& name) {
    NoticeSettingsGroupOptions options = m_options.value();
    QList<NoticeSettingsGroup> groups = options.groups();
    // The groups are a copy, so the changed list has to go back into the options, and those into
    // m_options, before bindings see the flip. The first group with the name ends the search; an
    // unknown name changes and saves nothing.
    for (NoticeSettingsGroup& group : groups) {
        if (group.name().value_or(QString()) != name)
            continue;
        group.setEnabled(!group.enabled());
        options.setGroups(groups);
        m_options = options;
        if (m_section != AppEntryType::calendar)
            startSave();
        return;
    }
}

void NoticesSettingsGroupState::startSave() {
    // A running save is not interrupted: it finds m_again once its answer is accepted. Three flips
    // during one request therefore cost one more request, not three.
    if (m_saving) {
        m_again = true;
        return;
    }
    spawn(this, saveQueued(), "NoticesSettingsGroupState::save");
}

// Sends the current options and repeats while flips arrive during the request. Say A is flipped
// and its save is under way when B is flipped: m_again becomes true, the first acceptance records
// A alone, and the second round sends A and B together.
QCoro::Task<void> NoticesSettingsGroupState::saveQueued() {
    const auto guard = m_lifetime.guard();
    m_saving = true;
    do {
        m_again = false;
        // m_options may move on before the answer comes, so the snapshot, not the current value,
        // is what gets recorded as accepted.
        const NoticeSettingsGroupOptions sent = m_options.value();
        begin();
        auto saving = m_collaborators.repository->changeUserSetting(
            QStringLiteral("PUSH_TOGGLES"), AppEntryTypeName::name(m_section), sent.toJson());
        const LoadResult<bool> result = co_await std::move(saving);
        if (!guard.alive())
            co_return;
        const bool accepted = finish(result, [this, guard] {
            if (guard.alive())
                startSave();
        });
        if (accepted) {
            m_accepted = sent;
            storeLocally(sent);
            continue;
        }
        // Without a connection the switches stay as flipped while the retry waits.
        if (!result.noConnection)
            m_options = m_accepted;
        // After a failure a queued flip gets no round of its own. A refusal has just rolled it
        // back with the rest, and without a connection the retry goes through startSave, which
        // sends the options current at that moment.
        m_again = false;
        break;
    } while (m_again);
    m_saving = false;
}

void NoticesSettingsGroupState::storeLocally(const NoticeSettingsGroupOptions& options) {
    writeStored(*m_collaborators.storage, m_section, options.toJson());
    if (m_section == AppEntryType::all)
        m_collaborators.storage->setCalendarPushAvailable(options.enabled());
}

NoticesSettingsState::NoticesSettingsState(NoticesSettingsGroupState::Collaborators collaborators, QObject* parent)
    : QObject(parent), m_collaborators(collaborators) {
    m_allDisabled.setBinding([this] {
        (void)m_revision.value();
        const NoticesSettingsGroupState* all = tab(AppEntryType::all);
        return all && !all->isEnabled();
    });
}

NoticesSettingsState::~NoticesSettingsState() = default;

const QList<AppEntryType>& NoticesSettingsState::availableNotificationsEntries() {
    static const QList<AppEntryType> entries = {
        AppEntryType::all,  AppEntryType::quizes, AppEntryType::motivation, AppEntryType::messenger,
        AppEntryType::news, AppEntryType::ideas,  AppEntryType::calendar,   AppEntryType::claims,
    };
    return entries;
}

QStringList NoticesSettingsState::tabKeys() {
    QStringList keys;
    for (AppEntryType entry : availableNotificationsEntries())
        keys << AppEntryTypeName::name(entry);
    return keys;
}

int NoticesSettingsState::getIndex(const QString& tabKey) {
    const int index = static_cast<int>(tabKeys().indexOf(tabKey));
    return index < 0 ? 0 : index;
}

void NoticesSettingsState::initialize() {
    m_tabs.clear();
    for (AppEntryType entry : availableNotificationsEntries()) {
        auto section = std::make_unique<NoticesSettingsGroupState>(entry, m_collaborators);
        section->initialize();
        m_tabs.push_back(std::move(section));
    }
    // Raised after the tabs are in place, because the bindings that rerun must find the new
    // sections.
    m_revision = m_revision.value() + 1;
}

void NoticesSettingsState::dispose() {
    // The lifetimes end before the sections are destroyed. Pointers handed out earlier by tabs or
    // tab are invalid after the clear.
    for (const auto& section : m_tabs)
        section->dispose();
    m_tabs.clear();
    m_revision = m_revision.value() + 1;
}

QList<NoticesSettingsGroupState*> NoticesSettingsState::tabs() const {
    QList<NoticesSettingsGroupState*> out;
    for (const auto& section : m_tabs)
        out << section.get();
    return out;
}

NoticesSettingsGroupState* NoticesSettingsState::tab(AppEntryType section) const {
    for (const auto& each : m_tabs) {
        if (each->section() == section)
            return each.get();
    }
    return nullptr;
}

} // namespace zanth::settings
