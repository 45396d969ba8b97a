#pragma once

#include <QWidget>

class QVBoxLayout;

namespace zanth {
class KitContext;
class PlacesState;
} // namespace zanth

namespace zanth::settings {

class CalendarMeetPlacesStateLocal;

// The user's virtual meeting rooms: the form that adds one and the list with a delete button
// each. The block owns its form store.
class CalendarMeetPlaces : public QWidget {
    Q_OBJECT
public:
    CalendarMeetPlaces(KitContext& kit, PlacesState& places, QWidget* parent = nullptr);
    ~CalendarMeetPlaces() override;

    CalendarMeetPlacesStateLocal& form() { return *m_form; }

private:
    void build();
    void rebuildButton(bool enabled);
    void rebuildList();

    KitContext& m_kit;
    PlacesState& m_places;
    CalendarMeetPlacesStateLocal* m_form = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_buttonHolder = nullptr;
    QWidget* m_list = nullptr;
};

} // namespace zanth::settings
