#pragma once

#include "zanth_common/models/calendar/calendar_place.h"
#include "zanth_common/stores/user_params_state.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

namespace zanth {

class StorageSettings;

// The user's meeting places ("CALENDAR" / "PLACES"): read from the preferences at start-up,
// changed on screen at once and saved whole on the server. One save runs at a time; a change
// made meanwhile is sent when it ends, so the server ends with the list on screen.
class PlacesState : public UserParamsState {
    Q_OBJECT
public:
    PlacesState(UserSettingsRepository& repository, StorageSettings& storage, QObject* parent = nullptr);
    ~PlacesState() override;

    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();

    QList<CalendarPlace> places() const { return m_places.value(); }
    QBindable<QList<CalendarPlace>> bindablePlaces() { return &m_places; }
    bool hasPlaces() const { return !m_places.value().isEmpty(); }

    // Appended to the list at once, then the list saved.
    QCoro::Task<void> addPlace(CalendarPlace place);
    // Every place equal to it leaves the list, then the list is saved (also when none did).
    QCoro::Task<void> removePlace(CalendarPlace place);
    // The id for a place to add: one more than the largest in the list, so ids stay apart after
    // a removal.
    qint64 nextId() const;

private:
    QCoro::Task<void> save();

    StorageSettings& m_storage;
    QProperty<QList<CalendarPlace>> m_places;
    bool m_saving = false;
    bool m_again = false;
};

} // namespace zanth
