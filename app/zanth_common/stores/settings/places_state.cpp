/*
 * Keeps a list of places on screen and sends the whole list after each change. addPlace and
 * removePlace replace the property value, then await save, which lets one request run at a time
 * and notes later changes in m_again for another pass.
 */
#include "places_state.h"

#include "zanth_common/services/settings/storage_settings.h"

#include <algorithm>

namespace zanth {

PlacesState::PlacesState(UserSettingsRepository& repository, StorageSettings& storage, QObject* parent)
    : UserParamsState(repository, parent), m_storage(storage) {}

PlacesState::~PlacesState() = default;

QCoro::Task<void> PlacesState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const std::vector<CalendarPlace> stored = m_storage.calendarPlaces();
    m_places = QList<CalendarPlace>(stored.begin(), stored.end());
    co_return;
}

QCoro::Task<void> PlacesState::dispose() {
    m_lifetime.end();
    m_places = QList<CalendarPlace>();
    // A save cut off by the ended lifetime returns without clearing this, and a flag left set
    // would block later saves.
    m_saving = false;
    m_again = false;
    setLoading(false);
    co_return;
}

qint64 PlacesState::nextId() const {
    // Starts at -1 so that an empty list gives 0; ids 0, 1 and 4 give 5.
    qint64 largest = -1;
    for (const CalendarPlace& place : m_places.value())
        largest = std::max(largest, place.id);
    return largest + 1;
}

QCoro::Task<void> PlacesState::addPlace(CalendarPlace place) {
    QList<CalendarPlace> places = m_places.value();
    places.append(std::move(place));
    m_places = places;
    auto saving = save();
    co_await std::move(saving);
}

QCoro::Task<void> PlacesState::removePlace(CalendarPlace place) {
    QList<CalendarPlace> places = m_places.value();
    places.removeIf([&place](const CalendarPlace& each) { return each == place; });
    m_places = places;
    auto saving = save();
    co_await std::move(saving);
}

QCoro::Task<void> PlacesState::save() {
    if (m_saving) {
        // The caller's await ends here, before its change has reached the server; the running loop
        // sends it.
        m_again = true;
        co_return;
    }
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    m_saving = true;
    do {
        // Cleared before the list is read, so a change made during the request asks for another
        // pass; three such changes cost one pass.
        m_again = false;
        auto saving = changeCalendarPlacesSetting(m_places.value(), {});
        co_await std::move(saving);
        if (!guard.alive())
            co_return;
    } while (m_again);
    m_saving = false;
}

} // namespace zanth
