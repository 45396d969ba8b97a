/*
 * Saves the messenger's text size and supplies the sample conversation for its preview. A change
 * goes to the repository first and reaches the theme store after acceptance, so the theme holds
 * the size in force throughout. The sample events are built once, in the constructor, from the ids
 * given there.
 */
#include "messenger_settings_state.h"

#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/stores/theme_state.h"
#include "zanth_common/utils/async/spawn.h"

#include <boost/json.hpp>

#include <QDateTime>

namespace zanth::settings {

namespace {

messenger::Event sample(const char* id, const QString& sender, int hour, int minute, const QString& body) {
    // The date and time are taken in the local zone, so 19:24 here is 19:24 on the user's clock in
    // any zone.
    const qint64 at = QDateTime(QDate(2023, 1, 1), QTime(hour, minute)).toMSecsSinceEpoch();
    boost::json::object json{
        {"event_id", id},
        {"type", "m.room.message"},
        {"sender", sender.toStdString()},
        {"origin_server_ts", at},
        {"room_id", MessengerSettingsState::kPreviewRoomId},
        {"unsigned", boost::json::object{{"age", 0}}},
        {"content", boost::json::object{{"msgtype", "m.text"}, {"body", body.toStdString()}}},
    };
    return messenger::Event::fromJson(json, QString::fromLatin1(MessengerSettingsState::kPreviewRoomId));
}

} // namespace

MessengerSettingsState::MessengerSettingsState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)) {
    const QString other = QStringLiteral("@preview-colleague:") + m_collaborators.serverName;
    const QString me = m_collaborators.ownUserId;
    m_messages = {
        sample("1", other, 19, 24, QStringLiteral("Привет!")),
        sample("2", other, 19, 24, QStringLiteral("Мне нужен актуальный список сервисов. Можешь подготовить и скинуть?")),
        sample("3", me, 19, 26, QStringLiteral("Привет!")),
        sample("4", me, 19, 26, QStringLiteral("Актуальный подправленный лист сервисов — для инфо.")),
    };
}

MessengerSettingsState::~MessengerSettingsState() = default;

QCoro::Task<void> MessengerSettingsState::saveScale(MessengerScale scale) {
    ThemeState& theme = *m_collaborators.theme;
    // Picking the current size sends nothing, and a second pick during a running save is dropped,
    // not queued.
    if (scale == theme.messengerScale() || isLoading())
        co_return;
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    begin();
    auto saving = m_collaborators.repository->changeUserSetting(
        QStringLiteral("MESSENGER"), QStringLiteral("FONT_SIZE"), boost::json::value(MessengerScaleName::code(scale).toStdString()));
    const LoadResult<bool> result = co_await std::move(saving);
    // The page may have been disposed during the wait; in that case neither the network state nor
    // the theme is touched.
    if (!guard.alive())
        co_return;
    // The retry goes through saveScale again with the same size, so the checks at its top apply
    // once more.
    const bool accepted = finish(result, [this, guard, scale] {
        if (guard.alive())
            spawn(this, saveScale(scale), "MessengerSettingsState::saveScale");
    });
    if (accepted)
        theme.changeScale(scale);
}

} // namespace zanth::settings
