/*
 * Builds a task's summary card and shows it above the quick actions in one scrolling dialog. The
 * card is rebuilt whole on each change of the bound task fields, so its widgets hold plain copies
 * of the values and need no bindings of their own. The static show() joins the two parts: it gives
 * the actions a callback that closes the dialog, and its coroutine completes once the dialog is
 * closed. The person rows turn into links only when there is a page to open.
 */
#include "zanth_tasks/ui/task_info_dialog.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/tasks_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_tasks/ui/task_quick_actions.h"
#include "zanth_tasks/ui/themed_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace zanth::tasks {

namespace {

constexpr char32_t kDeadlineGlyph = 0xE946;

} // namespace

// The row belongs to `parent`. A null user leaves the name empty, and the row then shows the label
// alone.
QWidget* taskPersonLink(const TasksUiContext& context, const QString& label, const UserPtr& user, const QString& key,
                        QWidget* parent) {
    KitContext& kit = *context.kit;
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(themedText(kit, label, [](const ZanthTheme& theme) { return theme.text(TextRole::bodyMedium); },
                                 row));
    const QString name = user ? user->shortName() : QString();
    auto* link = new InkSurface(row);
    link->setObjectName(key);
    auto* linkLayout = new QHBoxLayout(link);
    linkLayout->setContentsMargins(2, 2, 2, 2);
    auto* text = themedText(kit, name, [](const ZanthTheme& theme) {
        return theme.text(TextRole::bodyMedium).withUnderline();
    }, link);
    // The text covers the link's surface, so it must let the mouse through for the press to reach
    // the link.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    linkLayout->addWidget(text);
    // Without a upn or a router the row gets no tap, no focus stop and no link role, so the
    // keyboard does not stop on something that leads nowhere.
    if (user && user->upn && context.router) {
        ZanthRouter* router = context.router;
        // The upn is copied into the tap, which may run long after the `user` and `context`
        // references are gone.
        const QString upn = *user->upn;
        link->setOnTap([router, upn] { nav::goToUserDetailsPage(*router, upn); });
        link->setFocusPolicy(Qt::StrongFocus);
        link->setAccessibleName(name);
        accessible::setRole(link, QAccessible::Link);
        FocusRing::attachOverOwnChildren(link, [](const QRectF& r) {
            QPainterPath path;
            path.addRoundedRect(r, 4, 4);
            return path;
        });
    }
    layout->addWidget(link);
    layout->addStretch(1);
    return row;
}

TaskInfoDialog::TaskInfoDialog(TasksUiContext context, TaskPtr task, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_task(std::move(task)) {
    setObjectName(QStringLiteral("TaskInfoDialog"));
    new QVBoxLayout(this);
    layout()->setContentsMargins(16, 16, 16, 16);
    // rebuild() dereferences the task unchecked, so a null task must stop here, before the
    // binding; the widget then stays empty.
    if (!m_task)
        return;
    // Nothing else calls rebuild(), so the first card too comes from this binding.
    bindAll(this, {m_task->bindable_title(), m_task->bindable_project(), m_task->bindable_executionPlan(),
                   m_task->bindable_author(), m_task->bindable_assignee()},
            [this] { rebuild(); });
}

void TaskInfoDialog::rebuild() {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // takeAt() hands the item over to the caller, hence the delete. The widget goes through
    // deleteLater() because it may still be handling an event.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    KitContext& kit = *m_c.kit;
    auto* card = new ThemedBox(kit, [](const ZanthTheme& theme) { return qcolor(theme.colors().background); }, 16, {}, this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    if (const ProjectPtr project = m_task->project())
        {
        const QColor colour = QColor::fromRgba(project->color);
        // A 10 by 10 box with a radius of 5 is a circle. Its colour is the project's own and
        // ignores the theme.
        auto* dot = new ThemedBox(kit, [colour](const ZanthTheme&) { return colour; }, 5, {}, card);
        dot->setFixedSize(10, 10);
        heading->addWidget(dot, 0, Qt::AlignVCenter);
    }
    auto* title = themedText(kit, m_task->title(),
                             [](const ZanthTheme& theme) { return theme.text(TextRole::titleMedium); }, card);
    title->setMaxLines(5);
    title->setEllipsis(true);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    auto* deadline = new QHBoxLayout;
    deadline->setSpacing(6);
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), kDeadlineGlyph, 16, QColor(), card);
    followThemeColour(kit, icon, [](const ZanthTheme& theme) { return qcolor(theme.pick(kTasksStyle.deadline)); });
    deadline->addWidget(icon);
    deadline->addWidget(themedText(kit, m_task->deadlineFormat(), [](const ZanthTheme& theme) {
        return theme.text(TextRole::bodyMedium).withColour(qcolor(theme.pick(kTasksStyle.deadline)));
    }, card), 1);
    column->addLayout(deadline);
    if (const UserPtr author = m_task->author())
        column->addWidget(taskPersonLink(m_c, QStringLiteral("Автор: "), author, QStringLiteral("TaskInfoAuthor"), card));
    if (const UserPtr assignee = m_task->assignee())
        column->addWidget(
            taskPersonLink(m_c, QStringLiteral("Исполнитель: "), assignee, QStringLiteral("TaskInfoAssignee"), card));
    layout->addWidget(card);
}

// Both parameters are taken by value, because the coroutine is suspended while the dialog is open
// and the caller's objects may be gone by then.
QCoro::Task<void> TaskInfoDialog::show(TasksUiContext c, TaskPtr task) {
    ZanthModals* modals = c.modals.data();
    if (!modals || !task)
        co_return;
    auto* summary = new TaskInfoDialog(c, task);
    KitContext* kit = c.kit;
    // The summary sits inside the dialog and stands for it in modalPop(). The guarded pointer
    // turns a late close, after the dialog is gone, into no action.
    QPointer<QWidget> inside(summary);
    auto* actions = new TaskQuickActions(c, task, [kit, inside] {
        if (inside)
            modalPop(*kit, inside);
    });
    actions->setContentsMargins(16, 0, 16, 16);
    auto showing = modals->showScrollDialog({summary, actions});
    co_await std::move(showing);
}

} // namespace zanth::tasks
