#include "zanth_tasks/ui/task_filter_sections.h"

#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/date_input.h"
#include "zanth_common/ui/components/interval_date_picker.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/components/users_picker.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_common/ui/components/visibility_focusing.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zanth::tasks {

TasksSectionTitle::TasksSectionTitle(KitContext& kit, const QString& text, QMargins padding, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->addWidget(themedText(kit, text, [](const ZanthTheme& theme) {
        return theme.text(TextRole::titleSmall).withColour(qcolor(theme.colors().hintText));
    }, this));
}

TaskCoworkersSection::TaskCoworkersSection(const TasksUiContext& context, UsersPickerStateLocal& assignee,
                                           UsersPickerStateLocal& author, QWidget* parent)
    : QWidget(parent) {
    KitContext& kit = *context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(12);
    layout->addWidget(new TasksSectionTitle(kit, QStringLiteral("Сотрудники"), QMargins(24, 16, 24, 0), this));
    if (!context.contacts)
        return;
    const auto picker = [&](UsersPickerStateLocal& state, const QString& label, const QString& key) {
        UsersPicker::Settings s;
        s.label = label;
        s.semanticLabel = label;
        auto* field = new UsersPicker(kit, state, *context.contacts, context.modals.data(), s, this);
        field->setObjectName(key);
        field->setContentsMargins(24, 0, 24, 0);
        layout->addWidget(field);
        return field;
    };
    m_assignee = picker(assignee, QStringLiteral("Выберите исполнителя"), QStringLiteral("AssignedField"));
    m_author = picker(author, QStringLiteral("Выберите автора"), QStringLiteral("AuthorField"));
}

IntervalDatePicker* taskIntervalPicker(const TasksUiContext& context, IntervalDatePickerStateLocal& state,
                                       QWidget* parent) {
    IntervalDatePicker::Settings s;
    s.type = DateInputType::wheel;
    s.showDash = true;
    if (ZanthModals* modals = context.modals.data())
        s.openWheel = DateInput::wheelSheet(*context.kit, *modals);
    auto* picker = new IntervalDatePicker(*context.kit, state, s, parent);
    picker->setContentsMargins(24, 0, 24, 0);
    return picker;
}

TaskIntervalAssignment::TaskIntervalAssignment(const TasksUiContext& context, IntervalDatePickerStateLocal& state,
                                               QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new TasksSectionTitle(*context.kit, QStringLiteral("Дата получения задачи"), QMargins(24, 16, 24, 0), this));
    m_picker = taskIntervalPicker(context, state, this);
    m_picker->setObjectName(QStringLiteral("IntervalAssignment"));
    layout->addWidget(m_picker);
}

void TasksFocusDropper::mousePressEvent(QMouseEvent* event) {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

QWidget* tasksPopupHeader(KitContext& kit, const QString& title, const QString& backKey, std::function<void()> onBack,
                          QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setMinimumHeight(60);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 8, 16, 0);
    ZanthIconButton::Settings back;
    back.icon = 59717;
    back.iconSize = 22;
    back.size = 24;
    back.semanticLabel = QStringLiteral("Назад");
    back.tooltip = QStringLiteral("Назад");
    back.onTap = std::move(onBack);
    auto* backButton = new ZanthIconButton(kit, back, header);
    backButton->setObjectName(backKey);
    layout->addWidget(backButton);
    auto* text = themedText(kit, title, [](const ZanthTheme& theme) { return theme.text(TextRole::titleMedium); }, header);
    text->setAlignment(Qt::AlignCenter);
    text->setMaxLines(2);
    text->setEllipsis(true);
    layout->addWidget(text, 1);
    return header;
}

ZanthSwitcher* taskSwitchRow(KitContext& kit, const QString& title, bool value, const QString& key,
                         ZanthSwitcher::OnChanged onChanged, QVBoxLayout* into, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 4, 24, 4);
    layout->addWidget(themedText(kit, title, [](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge); }, row), 1);
    ZanthSwitcher::Settings s;
    s.value = value;
    s.key = key;
    s.semanticLabel = title;
    s.onChanged = std::move(onChanged);
    auto* toggle = new ZanthSwitcher(kit, s, row);
    layout->addWidget(toggle);
    into->addWidget(row);
    return toggle;
}

TaskIntervalCompleted::TaskIntervalCompleted(const TasksUiContext& context, IntervalDatePickerStateLocal& state,
                                             TaskFilterPtr filter, QWidget* parent)
    : QWidget(parent), m_state(state), m_filter(std::move(filter)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new TasksSectionTitle(*context.kit, QStringLiteral("Дата выполнения"), QMargins(24, 16, 24, 0), this));
    m_switch = taskSwitchRow(*context.kit, QStringLiteral("Заканчивается срок выполнения"), m_filter && m_filter->isDeadline(),
                         QStringLiteral("CupertinoSwitchIsDeadline"), [this](bool value) { toggled(value); }, layout,
                         this);
    m_picker = taskIntervalPicker(context, state, this);
    m_picker->setObjectName(QStringLiteral("IntervalCompleted"));
    m_picker->setVisible(!(m_filter && m_filter->isDeadline()));
    layout->addWidget(m_picker);
}

void TaskIntervalCompleted::setFilter(TaskFilterPtr filter) {
    m_filter = std::move(filter);
    const bool deadline = m_filter && m_filter->isDeadline();
    m_switch->setValue(deadline);
    m_picker->setVisible(!deadline);
}

void TaskIntervalCompleted::toggled(bool value) {
    if (m_filter)
        m_filter->setDeadline(value);
    m_switch->setValue(value);
    // A running-out deadline and completion dates exclude each other.
    if (value)
        m_state.reset();
    m_picker->setVisible(!value);
}

TasksFilterContent::TasksFilterContent(const TasksUiContext& context, ZanthTextFieldStateLocal& state, QWidget* parent)
    : QWidget(parent) {
    KitContext& kit = *context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 48);
    layout->setSpacing(8);
    layout->addWidget(new TasksSectionTitle(kit, QStringLiteral("Содержимое"), QMargins(24, 16, 24, 0), this));
    VisibilityFocusing::Settings visibility;
    visibility.focusNode = state.focusNode();
    visibility.curve = QEasingCurve(QEasingCurve::OutCubic);
    visibility.durationMs = 150;
    auto* focusing = new VisibilityFocusing(visibility, [this, &kit, &state](FocusNode& node) -> QWidget* {
        ZanthTextField::Settings s;
        s.label = QStringLiteral("Задача");
        s.focusNode = &node;
        s.showCounter = false;
        m_field = new ZanthTextField(kit, state, s);
        m_field->setObjectName(QStringLiteral("SearchField"));
        m_field->setAccessibleName(QStringLiteral("Задача"));
        return m_field;
    }, this);
    focusing->setContentsMargins(24, 0, 24, 0);
    layout->addWidget(focusing);
}

} // namespace zanth::tasks
