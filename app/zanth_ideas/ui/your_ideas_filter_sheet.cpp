/*
 * Shows a column of filter chips over an apply button and closes itself with the filter the store
 * has put together. The store holds the state: a chip's tap calls a store setter, the store's
 * bindable properties change, and the bindings ask for a rebuild. A rebuild throws the whole
 * content away and makes it again from the store, as a placeholder, an error, an empty result or
 * the chips. The title bar and the apply button are made once and live outside the replaced part.
 */
#include "your_ideas_filter_sheet.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/stores/your_ideas_filter_local_state.h"
#include "zanth_ideas/ui/centered_box.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::ideas {

namespace {

// The chip gets its selected state at creation and nothing here updates it later; a new selection
// shows when the rebuild makes a new chip.
QWidget* chip(KitContext& kit, const QString& label, bool selected, std::function<void()> onSelected, QWidget* parent) {
    ZanthChoiceChip::Settings settings;
    settings.label = label;
    settings.selected = selected;
    settings.onSelected = std::move(onSelected);
    auto* chip = new ZanthChoiceChip(kit, settings, parent);
    chip->setObjectName(QStringLiteral("YourIdeasFilterChip"));
    chip->surface()->setAccessibleName(label);
    return chip;
}

// Makes a heading over an empty flow of chips. The flow's object name is the link to chipsOf(), so
// the two strings must stay equal.
QWidget* section(KitContext& kit, const QString& title, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 12, 16, 4);
    layout->setSpacing(8);
    auto* heading = themedText(kit, title, [](const ZanthTheme& t) { return t.text(TextRole::titleMedium); }, box);
    heading->setAccessibleName(title);
    layout->addWidget(heading);
    auto* chips = new QWidget(box);
    chips->setObjectName(QStringLiteral("YourIdeasFilterChips"));
    new FlowLayout(chips, 8, 8);
    layout->addWidget(chips);
    return box;
}

// Takes only a widget made by section(): the child is looked up by name without a null check, and
// the cast relies on the FlowLayout installed there.
FlowLayout* chipsOf(QWidget* section) {
    return static_cast<FlowLayout*>(section->findChild<QWidget*>(QStringLiteral("YourIdeasFilterChips"))->layout());
}

} // namespace

YourIdeasFilterSheet::YourIdeasFilterSheet(YourIdeasPagesContext context, YourIdeasFilteredState& list, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    // From here on m_context is the one to use, since the parameter has been moved from.
    setObjectName(QStringLiteral("YourIdeasFilterPage"));
    m_store = new YourIdeasFilterLocalState(m_context.repository, list, this);
    KitContext& kit = *m_context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Фильтры");
    bar.hideBackButton = true;
    bar.shadow = false;
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    // Holds the replaceable content and takes the stretch, which keeps the apply row at the
    // bottom.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_body, 1);
    ZanthActionButton::Settings apply;
    apply.text = QStringLiteral("Применить");
    // The tap handler holds a guarded pointer, which reads as null once the sheet is destroyed.
    QPointer<YourIdeasFilterSheet> self(this);
    apply.onTap = [self] {
        if (!self || !self->m_store->isValidated())
            return;
        // The sheet closes only when the store yields a filter; with an empty optional the tap
        // does nothing.
        const std::optional<YourIdeaFilter> filter = self->m_store->filter();
        if (self->m_context.closeSheet && filter)
            self->m_context.closeSheet(self, QVariant::fromValue(*filter));
    };
    m_apply = new ZanthActionButton(kit, apply, this);
    m_apply->setObjectName(QStringLiteral("YourIdeasFilterApply"));
    m_apply->setAccessibleName(QStringLiteral("Применить"));
    auto* applyRow = new QVBoxLayout;
    applyRow->setContentsMargins(16, 8, 16, 16);
    applyRow->addWidget(m_apply);
    layout->addLayout(applyRow);

    // The first build comes before the bindings, and loading starts after them, so the store's
    // changes during loading reach the sheet.
    rebuild();
    // Made anew after the chip's tap has returned: a chip never goes away inside its own tap.
    bind(this, m_store->bindableIsLoading(), [this](bool) { scheduleRebuild(); });
    bind(this, m_store->bindableHasNetworkError(), [this](bool) { scheduleRebuild(); });
    bind(this, m_store->bindableFields(), [this](const QList<YourIdeaFilterField>&) { scheduleRebuild(); });
    bind(this, m_store->bindableSelectedValues(), [this](const FilterFieldChoices&) { scheduleRebuild(); });
    bind(this, m_store->bindableRangeType(), [this](const std::optional<YourIdeasDateRangeType>&) { scheduleRebuild(); });
    // The apply button is not part of the rebuilt content, so it can change at once, even during a
    // chip's tap.
    bind(this, m_store->bindableIsValidated(), [this](bool valid) { m_apply->setVisible(valid); });
    spawn(this, m_store->initialize(), "YourIdeasFilterSheet::initialize");
}

// The store is a child of the sheet and is deleted later, by the base destructor, so it is still
// alive here.
YourIdeasFilterSheet::~YourIdeasFilterSheet() { m_store->dispose(); }

// Merges a burst of changes: if loading, error and fields all change before control returns to the
// event loop, the first call starts the timer, the other two return early, and one rebuild
// follows.
void YourIdeasFilterSheet::scheduleRebuild() {
    if (m_pending)
        return;
    m_pending = true;
    // With the sheet as context object, the timer's call is dropped if the sheet is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a change arriving during it can schedule another.
        m_pending = false;
        rebuild();
    });
}

void YourIdeasFilterSheet::rebuild() {
    KitContext& kit = *m_context.kit;
    // The chip that had the focus comes back focused after the rebuild.
    const FocusAcrossRebuild keyboard(m_content);
    // Null on the first call, which delete accepts. Deleting a widget also takes it out of m_body;
    // each branch below must then set m_content anew.
    delete m_content;
    YourIdeasFilterLocalState* store = m_store;
    // The order of the checks matters: loading hides an earlier error, and an error is shown in
    // preference to an empty field list.
    if (store->isLoading()) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(16, 12, 16, 12);
        for (int i = 0; i < 4; ++i) {
            auto* placeholder = new BoxSkeleton(kit, 0, 56, 12, box);
            placeholder->setObjectName(QStringLiteral("YourIdeasFilterPlaceholder"));
            column->addWidget(placeholder);
        }
        column->addStretch();
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        box->setAccessibleName(QStringLiteral("Загрузка"));
        m_content = box;
    } else if (store->hasNetworkError()) {
        ZanthRetryView::Settings retry;
        retry.errorText = store->error();
        retry.onRetry = [this, store] { spawn(this, store->refresh(), "YourIdeasFilterSheet::retry"); };
        m_content = centeredBox(new ZanthRetryView(kit, retry));
    } else if (store->fields().isEmpty()) {
        ZanthEmptyResult::Settings empty;
        empty.title = QStringLiteral("Фильтры отсутствуют");
        ZanthActionButton::Settings again;
        again.text = QStringLiteral("Повторить попытку");
        again.type = ZanthActionButtonType::outlined;
        again.onTap = [this, store] { spawn(this, store->refresh(), "YourIdeasFilterSheet::refresh"); };
        empty.action = new ZanthActionButton(kit, again);
        m_content = centeredBox(new ZanthEmptyResult(kit, empty));
    } else {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("YourIdeasFilterFields"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        scroll->viewport()->setAutoFillBackground(false);
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 16);
        column->setSpacing(0);
        QWidget* period = section(kit, QStringLiteral("Дата создания"), list);
        // With no range type chosen the optional equals none of the three values, so no period
        // chip is selected.
        for (YourIdeasDateRangeType type :
             {YourIdeasDateRangeType::forCurrentDay, YourIdeasDateRangeType::forWeek, YourIdeasDateRangeType::forMonth})
            chipsOf(period)->addWidget(chip(kit, dateRangeTitle(type), store->rangeType() == type,
                                            [store, type] { store->setDateRangeType(type); }, period));
        column->addWidget(period);
        for (const YourIdeaFilterField& field : store->fields()) {
            QWidget* box = section(kit, field.title, list);
            for (const YourIdeaFilterFieldItem& item : field.items)
                chipsOf(box)->addWidget(chip(kit, item.title, store->isSelected(field, item),
                                             [store, field, item] { store->selectItemForField(field, item); }, box));
            column->addWidget(box);
        }
        column->addStretch();
        scroll->setWidget(list);
        // Must follow setWidget(), which turns the widget's background filling on.
        list->setAutoFillBackground(false);
        m_content = scroll;
    }
    m_body->addWidget(m_content);
    // Runs once the new content is in the layout, since the focus has to land on a newly made
    // widget.
    keyboard.restore(m_content);
}

} // namespace zanth::ideas
