/*
 * Builds the panel where the user switches the standard task filters on and off and opens or
 * starts creating a smart filter. The constructor lays out a fixed header over a scrolling column,
 * binds to the smart filter list, fills the column once and then starts the store's first load.
 * Changes in that list or in a switch's flag go through scheduleRebuild(), which waits for the
 * event loop; rebuild() then discards both sections and makes them again from the two stores in
 * the context. The rows don't survive this, so keyboard focus is carried over by row index.
 */
#include "zanth_tasks/pages/tasks_smart_filters.h"

#include "zanth_common/ui/kit/zanth_switcher.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_tasks/router/tasks_navigation.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_tasks/ui/task_filter_sections.h"
#include "zanth_tasks/ui/themed_box.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::tasks {

namespace {

constexpr char32_t kPanelRowGlyph = 0xE952;
constexpr char32_t kPanelPlusGlyph = 0xE884;

// "ОБЩЕЕ", "МОИ СМАРТ-ФИЛЬТРЫ": capitals with wide letter spacing.
QWidget* panelSectionTitle(KitContext& kit, const QString& text, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 16, 24, 8);
    auto* title = themedText(kit, text, [](const ZanthTheme& theme) {
        return theme.text(TextRole::titleSmall).withColour(qcolor(theme.colors().hintText)).withLetterSpacing(2.2);
    }, box);
    // Callers pass the text in lower case. The view draws it in capitals, and the accessible name
    // is upper-cased separately to match what is shown.
    title->setUpperCase(true);
    title->setObjectName(QStringLiteral("TasksSmartFilters__sectionTitle"));
    title->setAccessibleName(text.toUpper());
    layout->addWidget(title);
    return box;
}

} // namespace

TasksSmartFiltersStateLocal::TasksSmartFiltersStateLocal(TasksUiContext context, QObject* parent)
    : QObject(parent), m_c(std::move(context)) {}

// Finishes without waiting for the load: it is spawned with the filter store as its context, and
// its outcome reaches the panel through the binding on the filter list, not through this task.
// Without a store, or with one already initialized, nothing is started.
QCoro::Task<void> TasksSmartFiltersStateLocal::initialize() {
    if (m_c.smartFilters && !m_c.smartFilters->isInitialized())
        spawn(m_c.smartFilters, m_c.smartFilters->initialize(), "TaskSmartFiltersState::initialize");
    co_return;
}

TasksSmartFilters::TasksSmartFilters(TasksUiContext context, QWidget* parent) : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("TasksSmartFilter"));
    KitContext& kit = *m_c.kit;
    followTheme(kit, this, [this](const ZanthTheme& theme) { setPalette(themePalette(theme)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget* header = tasksPopupHeader(kit, QStringLiteral("Настройка смарт-фильтров"),
                                       QStringLiteral("TasksSmartFiltersBackButton"), [this] { modalPop(*m_c.kit, this); },
                                       this);
    header->setObjectName(QStringLiteral("TasksSmartFilters__appBar"));
    layout->addWidget(header);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("TasksSmartFilters__content"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 64);
    m_column->setSpacing(0);
    scroll->setWidget(content);
    // Has to follow setWidget(), which turns the background fill on for the widget it takes. With
    // the fill off here and on the viewport, the panel's own palette shows through.
    content->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    m_store = new TasksSmartFiltersStateLocal(m_c, this);
    // Bound before initialize() is spawned below, so a list that arrives during the load schedules
    // a rebuild. The direct rebuild() shows the switches and the filters already there without
    // waiting for it.
    if (m_c.smartFilters)
        bindAll(this, {m_c.smartFilters->bindableAllFilters()}, [this] { scheduleRebuild(); });
    rebuild();
    spawn(this, m_store->initialize(), "TasksSmartFiltersStateLocal::initialize");
}

// Folds a burst of changes into one rebuild: the first call queues a zero timer, and further calls
// return until it fires. Three flags changed in one handler rebuild the column once. The timer has
// the panel as its context, so it is dropped if the panel is destroyed first.
void TasksSmartFilters::scheduleRebuild() {
    // A switch's own tap changes what it shows: the rows go after that tap has ended.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change raised while rebuild() runs queues another pass
        // instead of being lost.
        m_pending = false;
        rebuild();
    });
}

void TasksSmartFilters::rebuild() {
    KitContext& kit = *m_c.kit;
    QWidget* content = m_column->parentWidget();
    // Only a focus the user holds in the panel now: focusWidget() also names the child that had it
    // last, and giving that back from a covered panel took the keyboard from the page on top,
    // over and over as the filters reloaded.
    const QWidget* focused = QApplication::focusWidget();
    if (focused && !isAncestorOf(focused))
        focused = nullptr;
    // Found before the rows are dropped, as they are the link between the focused widget and a
    // position. Focus inside the third switch row gives 2, and the new row 2 gets it back. -1
    // means that no switch row had the focus, and nothing is restored.
    int focusedRow = -1;
    for (int i = 0; focused && i < m_switchRows.size(); ++i) {
        if (m_switchRows[i] == focused || m_switchRows[i]->isAncestorOf(focused))
            focusedRow = i;
    }
    // takeAt() hands over the layout item, which doesn't own its widget, so each is disposed of
    // separately. Hiding takes the old section off the screen at once, while deleteLater() leaves
    // it alive until control is back in the event loop. The closing stretch has no widget and
    // loses just its item.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_switchRows.clear();
    m_filterRows.clear();
    m_create = nullptr;
    // The switch rows' bindings are attached to this object, not to the panel. Renewing it along
    // with the rows keeps bindings of discarded rows from piling up with each rebuild.
    if (m_watch)
        m_watch->deleteLater();
    m_watch = new QObject(this);

    auto* general = new QWidget(content);
    general->setObjectName(QStringLiteral("TasksSmartFilters__general"));
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->setContentsMargins(0, 0, 0, 8);
    generalLayout->setSpacing(0);
    generalLayout->addWidget(panelSectionTitle(kit, QStringLiteral("общее"), general));
    if (SettingFiltersState* standard = m_c.settingFilters) {
        const QList<TaskSettingDataPtr> entries{standard->showFilterAll(), standard->showFilterToday(),
                                                standard->showFilterAssignedByMe(), standard->showFilterCompleted()};
        for (const TaskSettingDataPtr& entry : entries) {
            // A missing entry takes no row, so there can be fewer than four switches and the later
            // ones move up an index.
            if (!entry)
                continue;
            ListTileSwitcherOptions options;
            options.padding = QMargins(24, 4, 24, 4);
            auto* row = ZanthListTile::switcher(
                kit, entry->isEnabled(), [entry](bool on) { entry->triggerEnabled(on); }, entry->title, options, general);
            generalLayout->addWidget(row);
            m_switchRows << row;
            bindAll(m_watch, {entry->bindable_isEnabled()}, [this] { scheduleRebuild(); });
        }
    }
    m_column->addWidget(general);
    QWidget* divider = ThemedBox::divider(kit, 24, content);
    m_column->addWidget(divider);

    auto* mine = new QWidget(content);
    mine->setObjectName(QStringLiteral("TasksSmartFilters__mySmartFilters"));
    auto* mineLayout = new QVBoxLayout(mine);
    mineLayout->setContentsMargins(0, 0, 0, 48);
    mineLayout->setSpacing(0);
    mineLayout->addWidget(panelSectionTitle(kit, QStringLiteral("мои смарт-фильтры"), mine));
    // Without a store the list is empty, and the section still offers the tile for a new filter.
    const QList<TaskFilterCountPtr> filters = m_c.smartFilters ? m_c.smartFilters->allFilters() : QList<TaskFilterCountPtr>{};
    ZanthRouter* router = m_c.router;
    for (const TaskFilterCountPtr& entry : filters) {
        const TaskFilterPtr filter = entry ? entry->filter() : nullptr;
        if (!filter)
            continue;
        ZanthListTile::Settings s;
        // A filter without title is an empty row that still opens its page.
        s.value = filter->title().value_or(QString());
        s.valueMaxLines = 2;
        s.padding = QMargins(24, 12, 24, 12);
        s.semanticLabelValue = filter->title().value_or(QStringLiteral("Смарт-фильтр без названия"));
        s.trailing = new GlyphIcon(ZanthTheme::iconFamily(), kPanelRowGlyph, 16, qcolor(kit.theme().colors().icon));
        s.trailing->setFixedSize(20, 20);
        const std::optional<QString> id = filter->id();
        s.onTap = [router, id] {
            if (router)
                goToSmartFilterPage(*router, id);
        };
        auto* row = new ZanthListTile(kit, std::move(s), mine);
        row->setObjectName(QStringLiteral("TasksSmartFilters__row"));
        mineLayout->addWidget(row);
        m_filterRows << row;
    }
    // The limit counts the store's entries, including those skipped above for having no filter.
    // With 9 entries the tile is made; with 10 it is not, and createButton() keeps the null set at
    // the start of the rebuild.
    if (filters.size() < kMaxSmartFilters) {
        ZanthListTile::Settings s;
        s.value = QStringLiteral("Новый смарт фильтр");
        s.padding = QMargins(24, 12, 24, 12);
        s.leading = new GlyphIcon(ZanthTheme::iconFamily(), kPanelPlusGlyph, 20, qcolor(kit.theme().colors().accentText));
        s.leading->setFixedSize(24, 24);
        s.onTap = [router] {
            if (router)
                goToSmartFilterPage(*router, std::nullopt);
        };
        auto* create = new ZanthListTile(kit, std::move(s), mine);
        create->setObjectName(QStringLiteral("TasksSmartFilters__createButton"));
        mineLayout->addWidget(create);
        m_create = create;
    }
    m_column->addWidget(mine);
    m_column->addStretch(1);
    // Made inside a content that may show already: they show themselves.
    for (QWidget* part : {general, divider, mine})
        part->show();
    // The keyboard user stays on the row they were on.
    if (focusedRow >= 0 && focusedRow < m_switchRows.size()) {
        // The row is looked up by its old index, and the range check covers a list that got
        // shorter. Focus goes to the knob inside the row's switcher.
        if (auto* toggle = m_switchRows[focusedRow]->findChild<ZanthSwitcher*>())
            toggle->knob()->setFocus(Qt::OtherFocusReason);
    }
}

// Escape closes the panel through the same modalPop() as the header's back button and goes no
// further. Other keys get QWidget's default handling.
void TasksSmartFilters::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        modalPop(*m_c.kit, this);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zanth::tasks
