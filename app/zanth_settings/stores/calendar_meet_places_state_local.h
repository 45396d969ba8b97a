#pragma once

#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>

namespace zanth {
class PlacesState;
}

namespace zanth::settings {

// The form that adds a meeting place: a room name and a link, both needed (trimmed), and no
// addition while the list is being saved.
class CalendarMeetPlacesStateLocal : public QObject {
    Q_OBJECT
public:
    explicit CalendarMeetPlacesStateLocal(PlacesState& places, QObject* parent = nullptr);
    ~CalendarMeetPlacesStateLocal() override;

    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();

    bool isInitialized() const { return m_initialized.value(); }
    QBindable<bool> bindableIsInitialized() { return &m_initialized; }
    bool isValidForm() const { return m_validForm.value(); }
    QBindable<bool> bindableIsValidForm() { return &m_validForm; }
    bool isPreload() const;

    ZanthTextFieldStateLocal& nameField() { return m_name; }
    ZanthTextFieldStateLocal& linkField() { return m_link; }

    // The place goes to the list with an id no other place has, then the form is emptied.
    QCoro::Task<void> addPlace();
    void resetForm();

private:
    PlacesState& m_places;
    ZanthTextFieldStateLocal m_name;
    ZanthTextFieldStateLocal m_link;
    QProperty<bool> m_initialized{false};
    QProperty<bool> m_validForm{false};
};

} // namespace zanth::settings
