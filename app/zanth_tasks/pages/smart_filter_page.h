/*
 * Declares the smart filter page and its local store. The store finds the filter and starts the
 * form; the page draws that form, sends the result and reports failures. The page owns the store
 * and the store owns the form through QObject parents, so the raw pointers here are handles that
 * must not be deleted by hand.
 */
#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_tasks/stores/smart_filter_state.h"
#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace zanth {
class ZanthActionButton;
class ZanthCircularProgressIndicator;
class ZanthSwitcher;
class ZanthTextField;
} // namespace zanth

namespace zanth::tasks {

class TaskIntervalAssignment;
class TaskIntervalCompleted;

// The smart filter page's store: it finds the filter to edit (reloading the list once) and starts
// the form with it, or with a new filter.
class SmartFilterPageStateLocal : public NetworkState {
    Q_OBJECT
public:
    // No smartFilterId means a new filter. An id means editing, provided that the filter is found.
    SmartFilterPageStateLocal(TasksUiContext context, std::optional<QString> smartFilterId, QObject* parent = nullptr);

    SmartFilterState& form() { return *m_form; }
    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();

private:
    TasksUiContext m_c;
    // Read once, in initialize(); empty for a new filter.
    std::optional<QString> m_id;
    SmartFilterState* m_form = nullptr;
};

// Creating, changing or deleting one of the user's smart filters.
class SmartFilterPage : public QWidget {
    Q_OBJECT
public:
    SmartFilterPage(TasksUiContext context, std::optional<QString> smartFilterId = std::nullopt,
                    QWidget* parent = nullptr);
    ~SmartFilterPage() override;

    SmartFilterPageStateLocal& store() { return *m_store; }
    QString title() const;
    // This and the four accessors after it return null until the form is ready and its body has
    // been built.
    ZanthTextField* titleField() const { return m_titleField; }
    ZanthSwitcher* openSwitch() const { return m_open; }
    ZanthSwitcher* importantSwitch() const { return m_important; }
    TaskIntervalAssignment* assignment() const { return m_assignment; }
    TaskIntervalCompleted* completed() const { return m_completed; }
    // Null while loading.
    ZanthActionButton* saveButton() const { return m_save; }
    // Null outside edit mode.
    QWidget* deleteButton() const { return m_delete; }
    bool isErrorDialogShowing() const { return m_dialogShowing; }

    void save();
    void askDelete();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void rebuildSave();
    QCoro::Task<void> showError(QPointer<QWidget> thenClose);
    void close();

    TasksUiContext m_c;
    SmartFilterPageStateLocal* m_store = nullptr;
    QVBoxLayout* m_layout = nullptr;
    // Replaced on each rebuild(), so do not keep a copy of this pointer.
    QWidget* m_appBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_footer = nullptr;
    ZanthCircularProgressIndicator* m_spinner = nullptr;
    QWidget* m_delete = nullptr;
    ZanthTextField* m_titleField = nullptr;
    ZanthSwitcher* m_open = nullptr;
    ZanthSwitcher* m_important = nullptr;
    TaskIntervalAssignment* m_assignment = nullptr;
    TaskIntervalCompleted* m_completed = nullptr;
    ZanthActionButton* m_save = nullptr;
    // Set when the form body is built and not reset afterwards; it stops rebuild() from making the
    // fields twice.
    bool m_built = false;
    // Covers the failure dialog only; the delete confirmation does not set it.
    bool m_dialogShowing = false;
    // True from the moment save() starts a call until the store has answered.
    bool m_saving = false;
};

} // namespace zanth::tasks
