#pragma once

#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_tasks/models/task_filter.h"
#include "zanth_tasks/stores/task_filter_inputs.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>

#include <memory>

namespace zanth {
class ContactsState;
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::tasks {

// The form of the smart filter page: a working copy of a new or stored smart filter, the stores of
// its inputs and whether it may be saved. The stored list is untouched until a save.
class SmartFilterState : public QObject, public Disposable {
    Q_OBJECT
public:
    explicit SmartFilterState(ContactsState* contacts = nullptr, QObject* parent = nullptr);
    ~SmartFilterState() override;

    bool isEditMode() const { return m_editMode; }
    QBindable<bool> bindableIsEditMode() { return &m_editMode; }
    TaskFilterPtr smartFilter() const { return m_smartFilter; }
    QBindable<TaskFilterPtr> bindableSmartFilter() { return &m_smartFilter; }
    bool isInitialized() const { return m_initialized; }
    QBindable<bool> bindableIsInitialized() { return &m_initialized; }
    // A name is set and not empty; spaces count.
    bool isTitleValid() const { return m_titleValid; }
    // True while neither interval reports an error.
    bool hasIntervalsError() const { return m_intervalsValid; }
    bool isValid() const { return m_valid; }
    QBindable<bool> bindableIsValid() { return &m_valid; }

    // Null before initialize().
    ZanthTextFieldStateLocal* titleState() const { return m_title.get(); }
    TaskFilterInputs* inputs() const { return m_inputs.get(); }

    // None: a new smart filter.
    QCoro::Task<void> initialize(TaskFilterPtr initSmartFilter = nullptr);
    QCoro::Task<void> dispose() override;

    // The last day's bound of a smart filter's range: its 23:59, local time, in UTC.
    static std::optional<QDateTime> dayEnd(const std::optional<QDateTime>& date);

Q_SIGNALS:
    void isEditModeChanged();
    void smartFilterChanged();
    void isInitializedChanged();
    void isValidChanged();

private:
    void updateValidity();

    ContactsState* m_contacts;
    std::unique_ptr<ZanthTextFieldStateLocal> m_title;
    std::unique_ptr<TaskFilterInputs> m_inputs;
    QList<QMetaObject::Connection> m_reactions;
    QProperty<bool> m_titleValid{false};
    QProperty<bool> m_intervalsValid{true};
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SmartFilterState, bool, m_editMode, false, &SmartFilterState::isEditModeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SmartFilterState, TaskFilterPtr, m_smartFilter, &SmartFilterState::smartFilterChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SmartFilterState, bool, m_initialized, false,
                                         &SmartFilterState::isInitializedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SmartFilterState, bool, m_valid, false, &SmartFilterState::isValidChanged)
};

} // namespace zanth::tasks
