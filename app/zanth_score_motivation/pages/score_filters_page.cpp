/*
 * Shows a sheet where the user picks a period and filter chips, and returns the choice to whoever
 * opened it. The page owns a filter state that holds the choice; chips and the reset button only
 * call that state, and each change of its revision runs rebuild(), which makes the chip sections
 * and the apply button anew. The title bar, the period field and the reset button are made once in
 * the constructor. apply() closes the sheet with the chosen filters as its result, the back button
 * closes it without one.
 */
#include "score_filters_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/date_input.h"
#include "zanth_common/ui/components/interval_date_picker.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/score_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_score_motivation/ui/score_elements.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::score {

namespace {
using Kind = ScoreMotivationFilter::Kind;
} // namespace

ScoreMotivationFiltersPage::ScoreMotivationFiltersPage(ScorePagesContext context, ScoreFilters appliedFilters,
                                                       OptionalMotivationType, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ScoreMotivationFiltersPage"));
    KitContext& kit = *m_context.kit;
    // Made before the widgets, because the period field and the closures below need it. It is this
    // page's own state, separate from the program's shared store.
    m_state = std::make_unique<ScoreMotivationFilterState>(m_context.repository);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ScoreMotivationFiltersPage__appbar"));
    bar->setFixedHeight(60);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 16, 0);
    barLayout->addWidget(new BottomSheetSwiper(kit, bar), 0, Qt::AlignHCenter);
    QWidget* titleRow = row(bar, 8);
    AppBarBack::Settings backSettings;
    backSettings.onTap = [this] { modalPop(*m_context.kit, this); };
    auto* back = new AppBarBack(kit, backSettings, titleRow);
    back->setObjectName(QStringLiteral("ScoreMotivationFiltersPage__back"));
    titleRow->layout()->addWidget(back);
    auto* title = scoreLabel(kit, QStringLiteral("Фильтры"), 18, 500, titleRow);
    title->setAlignment(Qt::AlignHCenter);
    title->setMaxLines(1);
    title->setEllipsis(true);
    titleRow->layout()->addWidget(title);
    static_cast<QHBoxLayout*>(titleRow->layout())->setStretch(1, 1);
    // A blank opposite the back button keeps the stretched title nearer the middle of the bar.
    titleRow->layout()->addItem(new QSpacerItem(36, 1));
    barLayout->addWidget(titleRow);
    layout->addWidget(bar);

    // The spinner and the list both have stretch 1 and take turns: rebuild() hides one of them,
    // and a hidden widget takes no room in the layout.
    m_spinner = new ZanthCircularProgressIndicator(kit, ZanthCircularProgressIndicator::Settings{}, this);
    layout->addWidget(m_spinner, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScoreMotivationFiltersPage__list"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport, which lets the chips wrap instead of scrolling
    // sideways.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Has no parent until setWidget below gives it to the scroll area.
    m_body = column(nullptr, 16);
    m_body->layout()->setContentsMargins(24, 8, 24, 16);
    auto* periodTitle = scoreLabel(kit, QStringLiteral("Период"), 16, 500, m_body);
    m_body->layout()->addWidget(periodTitle);
    IntervalDatePicker::Settings picker;
    picker.startLabel = QStringLiteral("От");
    picker.endLabel = QStringLiteral("До");
    picker.type = DateInputType::wheel;
    picker.showDash = true;
    ScoreMotivationFilterState* state = m_state.get();
    // Started before the period's fields exist: its first step makes their inputs.
    spawn(state, [state, appliedFilters] { return state->initialize(appliedFilters); },
          "ScoreMotivationFilterState::initialize");
    picker.onTap = [state] { state->resetFilterList(); };
    auto* period = new IntervalDatePicker(kit, m_state->intervalState(), picker, m_body);
    period->setObjectName(QStringLiteral("ScoreMotivationFiltersPage__period"));
    period->startInput()->setObjectName(QStringLiteral("ScoreMotivationFiltersPage__from"));
    period->endInput()->setObjectName(QStringLiteral("ScoreMotivationFiltersPage__to"));
    m_period = period;
    m_body->layout()->addWidget(period);
    m_sections = column(m_body, 16);
    m_sectionsLayout = static_cast<QVBoxLayout*>(m_sections->layout());
    m_body->layout()->addWidget(m_sections);
    static_cast<QVBoxLayout*>(m_body->layout())->addSpacing(16 + 144);
    static_cast<QVBoxLayout*>(m_body->layout())->addStretch();
    scroll->setWidget(m_body);
    layout->addWidget(scroll, 1);

    auto* bottom = column(this, 4);
    bottom->setObjectName(QStringLiteral("ScoreMotivationFiltersPage__bottomActions"));
    bottom->layout()->setContentsMargins(24, 8, 24, 16);
    // A lasting place for the apply button: rebuild() replaces the button inside it, and the order
    // above the reset button stays.
    m_applyHolder = column(bottom, 0);
    bottom->layout()->addWidget(m_applyHolder);
    auto* reset = new InkSurface(bottom);
    reset->setObjectName(QStringLiteral("ScoreMotivationFiltersPage__reset"));
    reset->setAccessibleName(QStringLiteral("Сбросить фильтры"));
    auto* resetLayout = new QHBoxLayout(reset);
    resetLayout->setContentsMargins(0, 8, 0, 8);
    auto* resetText = scoreLabel(kit, QStringLiteral("Сбросить фильтры"), 16, 500, reset,
                                 [](const ZanthTheme& theme) { return qcolor(theme.pick(kScoreStyle.greenText)); });
    resetText->setAlignment(Qt::AlignHCenter);
    resetLayout->addWidget(resetText);
    reset->setOnTap([state] { state->resetFilters(); });
    m_reset = reset;
    bottom->layout()->addWidget(reset);
    layout->addWidget(bottom);

    // Comes after all the widgets are made, because rebuild() uses the spinner, the sections, the
    // holder and the reset button. The apply button gets its colours when it is built, so a new
    // theme needs a rebuild and not just a new palette.
    followTheme(kit, this, [this](const ZanthTheme& theme) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().background));
        setPalette(palette);
        if (m_state)
            rebuild();
    });
    // The number itself is not used: any change of it means the state has to be drawn again.
    bind(this, m_state->bindableRevision(), [this](int) { rebuild(); });
}

// The flag is set first, so a revision change during dispose() finds rebuild() switched off and
// makes no widgets on a page that is going away.
ScoreMotivationFiltersPage::~ScoreMotivationFiltersPage() {
    m_closing = true;
    m_state->dispose();
}

// Validity is asked again because the state may have changed since the button was built.
// applyFilters() runs before localFilters() is read, so the result is the list as it stands after
// applying. The opener has to unpack it as ScoreFilters.
void ScoreMotivationFiltersPage::apply() {
    if (!m_state->isValid())
        return;
    m_state->applyFilters();
    modalPop(*m_context.kit, this, QVariant::fromValue(m_state->localFilters()));
}

// Adds one titled group at the end of the current sections, so the order of calls in rebuild() is
// the order on screen. An empty list still gives the title.
void ScoreMotivationFiltersPage::section(const QString& title, const ScoreFilters& chips, const QString& name) {
    KitContext& kit = *m_context.kit;
    QWidget* box = column(m_sections, 8);
    box->setObjectName(name);
    box->layout()->addWidget(scoreLabel(kit, title, 16, 500, box));
    auto* wrap = new QWidget(box);
    auto* flow = new FlowLayout(wrap, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const ScoreFilters chosen = m_state->localFilters();
    ScoreMotivationFilterState* state = m_state.get();
    for (const ScoreMotivationFilter& filter : chips) {
        // Compares kind and id only, not the full operator==, so a chosen filter still marks its
        // chip when their texts differ. The kind is needed because ids repeat between kinds:
        // quarter 3 must not mark month 3.
        const bool selected = std::any_of(chosen.begin(), chosen.end(), [&filter](const ScoreMotivationFilter& f) {
            return f.kind == filter.kind && f.id == filter.id;
        });
        ZanthChoiceChip::Settings chip;
        // Positions, groups and years show their plain name; quarters and months show publicName.
        chip.label = filter.kind == Kind::positionType || filter.kind == Kind::category || filter.kind == Kind::year
                         ? filter.name
                         : filter.publicName;
        chip.selected = selected;
        // The filter is copied into the closure, since the list it comes from may be gone by the
        // time of the tap. The tap only informs the state; the chip's new look comes with the next
        // rebuild.
        chip.onSelected = [state, filter] { state->addFilterAction(filter); };
        auto* widget = new ZanthChoiceChip(kit, chip, wrap);
        widget->setObjectName(QStringLiteral("ScoreMotivationFiltersPage__chip"));
        widget->setAccessibleName(chip.label);
        flow->addWidget(widget);
    }
    box->layout()->addWidget(wrap);
    m_sectionsLayout->addWidget(box);
}

void ScoreMotivationFiltersPage::rebuild() {
    if (m_closing)
        return;
    const bool loading = m_state->isLoading();
    m_spinner->setVisible(loading);
    // The body's parent is the viewport and the viewport's parent is the scroll area, so this
    // hides the whole list with its scroll bar. It relies on setWidget having been called before
    // the first rebuild.
    m_body->parentWidget()->parentWidget()->setVisible(!loading);
    // A chip's own tap brought this change: the old sections go after it.
    m_sections->hide();
    m_sections->deleteLater();
    m_sections = column(m_body, 16);
    m_sectionsLayout = static_cast<QVBoxLayout*>(m_sections->layout());
    // Index 2 is the place the old sections had: 0 is the period's title, 1 the period field, and
    // after them come the spacing and the stretch. The old widget is still in the layout until its
    // deferred deletion and moves down by one, hidden.
    static_cast<QVBoxLayout*>(m_body->layout())->insertWidget(2, m_sections);
    const ScoreFilters chosen = m_state->localFilters();
    // With fewer than two positions there is nothing to choose between.
    if (m_state->positionType().size() >= 2)
        section(QStringLiteral("Должность"), m_state->positionType(), QStringLiteral("ScoreMotivationFiltersPage__positions"));
    section(QStringLiteral("Группа продуктов"), m_state->productCategories(),
            QStringLiteral("ScoreMotivationFiltersPage__groups"));
    section(QStringLiteral("Год"), m_state->productYears(), QStringLiteral("ScoreMotivationFiltersPage__years"));
    // The period narrows step by step: a chosen year brings up the quarters, a chosen quarter the
    // months. With only a year chosen, no months are shown.
    if (holds(chosen, Kind::year))
        section(QStringLiteral("Квартал"), m_state->productQuarters(), QStringLiteral("ScoreMotivationFiltersPage__quarters"));
    if (holds(chosen, Kind::quarter)) {
        // A copy is sorted, which leaves the state's own order alone. The ids compare as numbers,
        // so 10, 2, 12 becomes 2, 10, 12.
        ScoreFilters months = m_state->productMonths();
        std::sort(months.begin(), months.end(),
                  [](const ScoreMotivationFilter& a, const ScoreMotivationFilter& b) { return a.id < b.id; });
        section(QStringLiteral("Месяц"), months, QStringLiteral("ScoreMotivationFiltersPage__months"));
    }
    const ZanthTheme& theme = m_context.kit->theme();
    const bool valid = m_state->isValid();
    // The button shows whether it would apply; a tap on the disabled look does nothing.
    ZanthActionButton::Settings apply;
    apply.text = QStringLiteral("Применить");
    // Without onTap the button takes its disabled look. The local `apply` hides the method of the
    // same name, so the call has to go through `this`.
    if (valid)
        apply.onTap = [this] { this->apply(); };
    apply.height = 48;
    apply.fillColour = qcolor(kScoreStyle.green);
    apply.disabledFillColour = qcolor(theme.pick(kScoreStyle.applyDisabledFill));
    apply.textStyle = scoreText(theme, 16, 500, valid ? qcolor(kScoreStyle.white) : qcolor(theme.pick(kScoreStyle.applyDisabledText)));
    // Null only on the first run. Later the old button is hidden at once and deleted from the
    // event loop, because its own tap may still be running.
    if (m_apply) {
        m_apply->hide();
        m_apply->deleteLater();
    }
    m_apply = new ZanthActionButton(*m_context.kit, apply, m_applyHolder);
    m_apply->setObjectName(QStringLiteral("ScoreMotivationFiltersPage__apply"));
    m_apply->setAccessibleName(QStringLiteral("Применить"));
    m_applyHolder->layout()->addWidget(m_apply);
    // With nothing chosen there is nothing to reset.
    m_reset->setVisible(!chosen.isEmpty());
}

} // namespace zanth::score
