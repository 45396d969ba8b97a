/*
 * Holds the state behind the form that adds a meeting place. The two text fields and the list's
 * loading flag feed one bound validity flag, and a valid submission becomes a place that is handed
 * to the shared list. The fields must be initialized before use and disposed after it.
 */
#include "calendar_meet_places_state_local.h"

#include "zanth_common/stores/settings/places_state.h"

namespace zanth::settings {

CalendarMeetPlacesStateLocal::CalendarMeetPlacesStateLocal(PlacesState& places, QObject* parent)
    : QObject(parent), m_places(places) {
    // Reading through the bindables makes the flag recompute when a text or the loading state
    // changes. A name of three spaces trims to nothing, so it counts as missing.
    m_validForm.setBinding([this] {
        const bool named = !m_name.bindableText().value().trimmed().isEmpty();
        const bool linked = !m_link.bindableText().value().trimmed().isEmpty();
        return named && linked && !m_places.bindableIsLoading().value();
    });
}

CalendarMeetPlacesStateLocal::~CalendarMeetPlacesStateLocal() = default;

bool CalendarMeetPlacesStateLocal::isPreload() const {
    return m_places.isLoading();
}

QCoro::Task<void> CalendarMeetPlacesStateLocal::initialize() {
    auto name = m_name.initialize();
    co_await std::move(name);
    auto link = m_link.initialize();
    co_await std::move(link);
    m_initialized = true;
}

QCoro::Task<void> CalendarMeetPlacesStateLocal::dispose() {
    auto name = m_name.dispose();
    co_await std::move(name);
    auto link = m_link.dispose();
    co_await std::move(link);
}

QCoro::Task<void> CalendarMeetPlacesStateLocal::addPlace() {
    if (!isValidForm())
        co_return;
    CalendarPlace place;
    place.id = m_places.nextId();
    // Both texts are copied out before the reset below empties the fields.
    place.name = m_name.text().trimmed();
    place.link = m_link.text().trimmed();
    // The form empties whatever the save's outcome; the list keeps the place either way.
    resetForm();
    auto adding = m_places.addPlace(std::move(place));
    co_await std::move(adding);
}

void CalendarMeetPlacesStateLocal::resetForm() {
    m_name.reset();
    m_link.reset();
}

} // namespace zanth::settings
