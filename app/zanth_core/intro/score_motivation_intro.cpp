/*
 * Provides the score tour and the home page picture that its first step stands on. The picture is
 * put together from real home page sections, fed by stores of its own, around a score card with
 * fixed values. The tour follows the same path as the messenger one: step() wraps a picture, a
 * focus shape and a layout into builders that run later, reading the target's box and then the
 * hole from the state. Pointers here are in window x from the start, so they are not shifted
 * before pointerOnBubble() gets them.
 */
#include "score_motivation_intro.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/zanth_intro.h"
#include "zanth_core/shell/main_menu_phone.h"
#include "zanth_score_motivation/module/score_motivation_wiring.h"
#include "zanth_score_motivation/pages/score_mock_pages.h"
#include "zanth_score_motivation/ui/score_elements.h"
#include "zanth_workspace/home/pages/home_page.h"
#include "zanth_workspace/home/stores/home_page_state.h"
#include "zanth_workspace/home/stores/home_tabs_state.h"
#include "zanth_workspace/home/ui/home_cards.h"
#include "zanth_workspace/home/ui/home_news_section.h"
#include "zanth_workspace/home/ui/home_tabs_section.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace zanth::intro {

// Builds the picture from top to bottom: app bar, scrolling sections, phone menu. What the
// registry lacks is left out, so the picture can also be built with few services registered.
MockScoreMotivationOnHomePage::MockScoreMotivationOnHomePage(KitContext& kit, ServiceRegistry& registry, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MockScoreMotivationOnHomePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ZanthAppBar::Settings bar;
    bar.title = workspace::HomePage::title(false);
    bar.hideBackButton = true;
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setObjectName(QStringLiteral("HomePage__appBar"));
    layout->addWidget(appBar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The column follows the viewport's width, which lets the horizontal bar be switched off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(scroll);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 16, 0, 0);
    rows->setSpacing(0);
    // find() may give null; an empty set of sources then stands in, and the checks below drop the
    // sections that depend on them.
    const FeatureSources* found = registry.find<FeatureSources>();
    const FeatureSources sources = found ? *found : FeatureSources{};
    // Two separate conditions: there may be no stories source, and the source may return no row.
    if (sources.stories)
        if (QWidget* stories = sources.stories->makeRow(column)) {
            stories->setObjectName(QStringLiteral("HomePage__stories"));
            rows->addWidget(stories);
        }

    // The sections read the neighbours' live data through stores of the picture's own: they are
    // never asked to load, and with no navigation every tap inside does nothing.
    workspace::HomeTabsState::Collaborators tabsWith;
    // The closures hold copies of the source pointers, not a reference to the local sources, which
    // ends with this constructor while the store lives on.
    tabsWith.calendar = [calendar = sources.calendar] { return calendar.get(); };
    tabsWith.mail = [mail = sources.mail] { return mail.get(); };
    tabsWith.dazezNotes = [notes = sources.dazezNotes] { return notes.get(); };
    // Has to exist before the home store, which receives its pointer. Both are children of this
    // widget and are deleted with it.
    m_tabs = new workspace::HomeTabsState(std::move(tabsWith), this);
    workspace::HomePageState::Collaborators homeWith;
    homeWith.sources = sources;
    homeWith.tabs = m_tabs;
    m_home = new workspace::HomePageState(std::move(homeWith), this);

    auto* list = new QVBoxLayout;
    list->setContentsMargins(24, 24, 24, 24);
    list->setSpacing(24);
    score::ZanthDashboardScoreMotivation::Settings card;
    card.title = QStringLiteral("Баллы за Октябрь");
    card.subtitle = QStringLiteral("Обновлено: 30 октября, 10:15");
    // These are sample values, so the card looks the same for every user; the threshold is shown
    // as reached, with 12000 points.
    card.points = 12000;
    card.kpr = 0;
    card.opp = 0;
    card.type = score::DashboardCardType::retail;
    card.thresholdAchieved = true;
    card.onTap = [] {};
    auto* points = new score::ZanthDashboardScoreMotivation(kit, card, column);
    // The first step finds the card by this name; without it the step would have no target and be
    // skipped.
    points->setObjectName(mockScoreMotivationOnHomeWidgetKey);
    list->addWidget(points);
    // Either the calendar or the notes is enough for this section; mail alone does not bring it
    // in.
    if (sources.calendar || sources.dazezNotes)
        list->addWidget(new workspace::HomeTabsSection(kit, *m_home, *m_tabs, {}, column));
    if (sources.news)
        list->addWidget(new workspace::HomeNewsSection(kit, *m_home, {}, true, workspace::kHomeNewsLimit, column));
    // Added without a condition, so the list has this section and the score card whatever sources
    // are registered.
    list->addWidget(new workspace::HomeChannelsSection(kit, {}, {}, column));
    rows->addLayout(list);
    // Takes the spare height, keeping the sections at the top when the viewport is taller than
    // they are.
    rows->addStretch(1);
    scroll->setWidget(column);
    // Has to follow setWidget(), which turns the background fill on for the widget it is given.
    column->setAutoFillBackground(false);
    // The stretch gives the scroll area all spare height and so keeps the menu at the bottom.
    layout->addWidget(scroll, 1);

    // The phone's bar, as the home page stands over it; from 640 wide it takes no room. Its tabs
    // need the program's router and tabs, so a picture shown without them has none.
    auto* router = registry.find<ZanthRouter>();
    auto* workspaceTabs = registry.find<WorkspaceState>();
    if (router && workspaceTabs) {
        auto* menu = new MainMenuPhone(kit, *router, *workspaceTabs, nullptr, this);
        // The menu is built with the program's real router and tabs, so mouse events have to pass
        // it by: a click on the picture must not navigate the program.
        menu->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(menu);
    }
}

// Gives the names in the column's child order. Sections from the inner list count as direct
// children too, because a nested layout is not a parent widget. An unnamed child gives an empty
// string, and without a column the list is empty.
QStringList MockScoreMotivationOnHomePage::sectionNames() const {
    QStringList names;
    const auto* scroll = findChild<QScrollArea*>();
    const QWidget* column = scroll ? scroll->widget() : nullptr;
    if (!column)
        return names;
    for (const QWidget* child : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names << child->objectName();
    return names;
}

// Named apart from the calendar tour's helpers, which share a unity translation unit with these.
namespace scoretour {
namespace {

// Used only when a builder runs, so the step list can be made before the kit is registered.
KitContext& kit() { return ServiceRegistry::instance().get<KitContext>(); }

using Substrate = std::function<QWidget*()>;

// How a bubble stands to its hole. The pointer's edge and the placement are given separately and
// have to agree: top goes with below(), bottom with aboveByTop().
struct Layout {
    PositionTriangle position;
    std::function<PointsTriangle(const IntroRRect& focus, QSizeF screen)> pointer;
    std::function<IntroPlacement(const IntroRRect& focus)> placement;
    // Left empty by the steps except the last, which sets 80.
    std::optional<double> textHeight;
};

// The focus function takes only the box here, as no shape in this tour depends on the screen or on
// a second element.
IntroStepPtr step(const QString& key, Substrate substrate, std::function<IntroRRect(const QRectF& box)> focus,
                  QString text, Layout layout) {
    auto s = std::make_shared<IntroStep>();
    s->targetKey = key;
    s->substrateBuilder = [substrate](IntroState&) -> QWidget* { return substrate(); };
    s->focusBuilder = [key, focus](IntroState& state) {
        const QRectF box = state.boxOf(key);
        // Without a box the focus stays zero and the shape function is not called.
        return box.isNull() ? IntroRRect{} : focus(box);
    };
    s->mainLayerBuilder = [text, layout](IntroState& state) -> QWidget* {
        const IntroRRect focus = state.rRectFocus();
        const QSizeF screen = state.screenSize();
        ZanthIntroMessage::Settings bubble;
        bubble.text = text;
        bubble.borderRadius = 12;
        bubble.positionTriangle = layout.position;
        bubble.margin = layout.position == PositionTriangle::top ? QMargins(0, 12, 0, 0) : QMargins(0, 0, 0, 12);
        // Worked out before the pointer, which needs the placement's inset for its conversion.
        const IntroPlacement placement = layout.placement(focus);
        // Every pointer here is given by the window's x: the focus's centre or the screen's width.
        bubble.pointsTriangle =
            pointerOnBubble(layout.pointer(focus, screen), screen, placement.inset, bubble.borderRadius);
        bubble.height = layout.textHeight;
        return introStepLayer(kit(), state, bubble, placement);
    };
    return s;
}

double cx(const IntroRRect& focus) { return focus.rect.center().x(); }

// The edge is the hole's bottom plus the gap, from the top of the window: a bottom at 300 with a
// gap of 8 gives 308.
std::function<IntroPlacement(const IntroRRect&)> below(double inset, double gap = 0) {
    return [inset, gap](const IntroRRect& f) {
        IntroPlacement p;
        p.inset = inset;
        p.edge = f.rect.bottom() + gap;
        return p;
    };
}

// Fixes the bubble's top instead of its edge: with a lift of 166 and the hole's top at 500, it is
// 334. The lift is a constant and does not follow the text's height, so a longer text needs its
// lift checked again.
std::function<IntroPlacement(const IntroRRect&)> aboveByTop(double lift) {
    return [lift](const IntroRRect& f) {
        IntroPlacement p;
        p.inset = 12;
        p.above = true;
        p.top = f.rect.top() - lift;
        return p;
    };
}

// Depends on the screen's width alone: at 360 the points are at 280, 288 and 296, wherever the
// hole is.
PointsTriangle nearRight(const IntroRRect&, QSizeF screen) {
    const double w = screen.width();
    return {{w - 80, 12}, {w - 72, 3}, {w - 64, 12}};
}

// left is the distance from the hole's centre to the pointer's left base point. With the centre at
// 340, onTop(20) gives 320, 328 and 336, so the tip stands 12 left of the centre.
std::function<PointsTriangle(const IntroRRect&, QSizeF)> onTop(double left) {
    return [left](const IntroRRect& f, QSizeF) {
        return PointsTriangle{{cx(f) - left, 12}, {cx(f) - left + 8, 3}, {cx(f) - left + 16, 12}};
    };
}

// The tip's y of 21 is under the base's 12, so the pointer looks down at a hole below the bubble.
// For a centre at 200 the points are at 180, 188 and 196.
std::function<PointsTriangle(const IntroRRect&, QSizeF)> atBottom() {
    return [](const IntroRRect& f, QSizeF) {
        return PointsTriangle{{cx(f) - 20, 12}, {cx(f) - 12, 21}, {cx(f) - 4, 12}};
    };
}

Substrate mockHome() {
    // The registry is read when the picture is built, so it shows the sources registered at that
    // moment.
    return [] { return new MockScoreMotivationOnHomePage(kit(), ServiceRegistry::instance()); };
}

// The pictures read only the kit, the user line of the program's score store and the mailboxes;
// they open nothing. Without the program's store (a tour shown alone) an empty one stands in.
score::ScorePagesContext mockContext() {
    score::ScorePagesContext c;
    c.kit = &kit();
    // Looked up again for each picture, so a store registered later is used from the next picture
    // on.
    c.appState = ServiceRegistry::instance().find<score::ScoreMotivationState>();
    if (!c.appState) {
        // Kept to the end of the process: pictures may outlive any owner we could give it.
        static auto* empty = new score::ScoreMotivationState(score::ScoreMotivationState::Collaborators{});
        c.appState = empty;
    }
    c.mailboxes = score::supportMailboxes();
    return c;
}

// The sheet comes first and retail second; two bools in a row are easily swapped in the calls
// below.
Substrate mockMain(bool sheet, bool retail) {
    return [sheet, retail] { return new score::MockScoreMotivationMainPage(mockContext(), sheet, retail); };
}

Substrate mockThresholds() {
    return [] { return new score::MockScoreMotivationThresholdsPage(mockContext()); };
}

IntroRRect r(double l, double t, double w, double h, double radius) { return IntroRRect{QRectF(l, t, w, h), radius}; }

// Widens the box by 2.5 on both sides and trims 5 from top and bottom: a 300 by 100 box at (10,
// 20) becomes 305 by 90 at (7.5, 25).
IntroRRect card(const QRectF& b) { return r(b.x() - 2.5, b.y() + 5, b.width() + 5, b.height() - 10, 16); }
// Adds 5 on each side, so a 24 by 24 icon gets a hole of 34 by 34.
IntroRRect icon(const QRectF& b) { return r(b.x() - 5, b.y() - 5, b.width() + 10, b.height() + 10, 60); }

QList<IntroStepPtr> version1() {
    namespace keys = score::mockKeys;
    // The history and group steps use fixed hole heights of 205 and 270 in place of the box's, so
    // the hole covers a set stretch from the top of the list however long it is. The two bubbles
    // above their holes are lifted by 166 and 182.
    return {
        step(MockScoreMotivationOnHomePage::mockScoreMotivationOnHomeWidgetKey, mockHome(),
             [](const QRectF& b) { return r(b.x(), b.y() + 5, b.width(), b.height() - 10, 16); },
             QStringLiteral("Что означают цвета баллов?\n"
                            "   • Зеленый — у вас достаточно\n"
                            "   баллов, порог пройден\n"
                            "   • Серый — пока не хватает\n"
                            "   баллов, нужно заработать ещё"),
             {PositionTriangle::top, nearRight, below(16, 8), {}}),
        step(keys::infoIcon, mockMain(false, true), icon,
             QStringLiteral("Здесь вы можете увидеть адрес электронной почты к кому обращаться при наличии ошибок."),
             {PositionTriangle::top, onTop(24), below(16), {}}),
        step(keys::infoCard, mockMain(false, true), card,
             QStringLiteral("Здесь вы можете посмотреть расчёт начисленных баллов за месяц, порог и его статус, "
                            "открыть страницу порогов по группе продуктов."),
             {PositionTriangle::top, nearRight, below(16), {}}),
        step(keys::infoMsbCard, mockMain(true, false), card,
             QStringLiteral("Здесь вы можете ознакомиться с показателями по нормативам ОПП и КПР за месяц, порогами "
                            "и их статусами."),
             {PositionTriangle::top, nearRight, below(16), {}}),
        step(keys::historyList, mockMain(false, true),
             [](const QRectF& b) { return r(b.x() - 2.5, b.y() + 5, b.width() + 5, 205, 16); },
             QStringLiteral("Здесь фиксируется ваша история начисления баллов."),
             {PositionTriangle::bottom, atBottom(), aboveByTop(142 + 24), {}}),
        step(keys::detailsSheet, mockMain(true, true), card,
             QStringLiteral("Здесь вы можете ознакомиться с детальной информацией по начисленным баллам за продажу."),
             {PositionTriangle::bottom, atBottom(), aboveByTop(142 + 24 + 16), {}}),
        step(keys::filtersIcon, mockMain(false, true), icon,
             QStringLiteral("Коснитесь иконки, чтобы увидеть параметры фильтра, для поиска нужной информации."),
             {PositionTriangle::top, onTop(20), below(12), {}}),
        step(keys::groupCards, mockThresholds(),
             [](const QRectF& b) { return r(b.x() - 2.5, b.y() + 5, b.width() + 5, 270, 16); },
             QStringLiteral("Здесь вы можете посмотреть список порогов по группе продуктов, ознакомиться со статусом "
                            "порога и посмотреть историю начисления баллов."),
             {PositionTriangle::top, onTop(20), below(12), 80.0}),
    };
}

} // namespace
} // namespace scoretour

const IntroVersions& scoreMotivationIntroVersions() {
    // The only version is at position 0; there is no empty list in front as in the messenger tour.
    // It is built at the first call and shared by later ones.
    static const IntroVersions versions{scoretour::version1()};
    return versions;
}

} // namespace zanth::intro
