/*
 * Keeps the chosen project and the text of its picker field in step: setProject and reset write
 * both, and initialize and dispose go through them.
 */
#include "zanth_tasks/stores/section_picker_state_local.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth::tasks {

SectionPickerStateLocal::SectionPickerStateLocal(QObject* parent) : QObject(parent) {
    reserveBindingStorage(this, m_selectedProject);
}

void SectionPickerStateLocal::setProject(ProjectPtr project) {
    // Written before the text, so selectedProjectChanged can arrive while the field still shows
    // the former name.
    m_selectedProject = project;
    if (project)
        m_controller.setText(project->name);
    else
        m_controller.clear();
}

void SectionPickerStateLocal::reset() {
    m_selectedProject = nullptr;
    m_controller.clear();
}

QCoro::Task<void> SectionPickerStateLocal::initialize(ProjectPtr project) {
    setProject(std::move(project));
    co_return;
}

QCoro::Task<void> SectionPickerStateLocal::dispose() {
    reset();
    co_return;
}

} // namespace zanth::tasks
