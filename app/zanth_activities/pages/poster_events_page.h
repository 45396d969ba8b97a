#pragma once

#include "zanth_activities/stores/activities_state.h"
#include "zanth_common/ui/bind/once_per_turn.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace zanth {
class KitContext;
class ZanthSlidingSegmentedControl;
} // namespace zanth

namespace zanth::activities {

class HomeActivitiesSection;

// What the poster's pages use; the module fills it, a test fills it by hand.
struct PosterPagesContext {
    KitContext* kit = nullptr;
    ActivitiesState* activities = nullptr;
    std::function<void(const QString& section)> openCategory;
    std::function<void(std::int64_t id)> openActivity;
    // The deck's explanation in a bottom sheet.
    std::function<void(QWidget* sheet)> showSheet;
};

// Ties the poster page's life to the app-wide store: loaded on entry, emptied on leaving.
class PosterEventsPageStateLocal {
public:
    explicit PosterEventsPageStateLocal(ActivitiesState& activities) : m_activities(&activities) {}
    void initialize(QObject* owner);
    void dispose();

private:
    QPointer<ActivitiesState> m_activities;
};

// The poster "Афиша": the deck, the two segments, and the events by category or the liked ones.
class PosterEventsPage : public QWidget {
    Q_OBJECT
public:
    class Collection;
    class Liked;

    static constexpr int kRowsPerCategory = 3;
    static constexpr char32_t kHeartGlyph = 0xE91E;

    explicit PosterEventsPage(PosterPagesContext context, QWidget* parent = nullptr);
    ~PosterEventsPage() override;

    // "Все", with the category's total once it is more than the rows shown.
    static QString allLinkText(int total);

    HomeActivitiesSection* deckSection() const { return m_deck; }
    ZanthSlidingSegmentedControl* tabControl() const { return m_tabs; }

private:
    void showWhatHolds();
    void rebuildTab();
    void scheduleTab();

    PosterPagesContext m_c;
    PosterEventsPageStateLocal m_state;
    QWidget* m_skeletonView = nullptr;
    QScrollArea* m_emptyView = nullptr;
    QScrollArea* m_contentView = nullptr;
    HomeActivitiesSection* m_deck = nullptr;
    ZanthSlidingSegmentedControl* m_tabs = nullptr;
    QWidget* m_tabHolder = nullptr;
    QWidget* m_tab = nullptr;
    bool m_tabQueued = false;
    // The liked list's count when its loading row last asked for more: a row rebuilt after a
    // failure does not ask again by itself.
    int m_likedAskedAt = -1;
};

// One category's events, 50 a page, the next asked for by the loading row at the end.
class PosterEventsBySectionPage : public QWidget {
    Q_OBJECT
public:
    PosterEventsBySectionPage(PosterPagesContext context, QString section, QString title,
                              QWidget* parent = nullptr);
    ~PosterEventsBySectionPage() override;

    QString title() const { return m_title; }

private:
    void rebuild();
    void schedule();

    PosterPagesContext m_c;
    QString m_section;
    CmsEventsFilter m_previous;
    QString m_title;
    QWidget* m_body = nullptr;
    OncePerTurn m_turn{this, [this] { rebuild(); }};
    int m_askedAt = -1;
};

} // namespace zanth::activities
