/*
 * Holds a picker's chosen project as a bindable property beside the text controller that displays
 * its name.
 */
#pragma once

#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_tasks/models/task.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>

namespace zanth::tasks {

// The project chosen for a filter, and its name as the picker field shows it.
class SectionPickerStateLocal : public QObject {
    Q_OBJECT
public:
    explicit SectionPickerStateLocal(QObject* parent = nullptr);

    ProjectPtr selectedProject() const { return m_selectedProject; }
    QBindable<ProjectPtr> bindableSelectedProject() { return &m_selectedProject; }
    // Refers to a member, so it must not outlive this store. Text typed into it does not change
    // the selected project.
    TextEditingController& controller() { return m_controller; }

    // Null empties both the choice and the text, the same result as reset.
    void setProject(ProjectPtr project);
    void reset();
    QCoro::Task<void> initialize(ProjectPtr project = nullptr);
    QCoro::Task<void> dispose();

Q_SIGNALS:
    void selectedProjectChanged();

private:
    TextEditingController m_controller;
    Q_OBJECT_BINDABLE_PROPERTY(SectionPickerStateLocal, ProjectPtr, m_selectedProject,
                               &SectionPickerStateLocal::selectedProjectChanged)
};

} // namespace zanth::tasks
