#pragma once

#include "zanth_common/stores/activities/activities_state.h"

#include <QWidget>

#include <functional>

namespace zanth {
class ForHomiesContentWrapper;
class KitContext;
}

namespace zanth::activities {

// What the poster's pages use; the module fills it, a test fills it by hand.
struct PosterPagesContext {
    KitContext* kit = nullptr;
    ActivitiesState* activities = nullptr;
    std::function<void(const QString& section)> openCategory;
    std::function<void(const BaseCmsActivity& activity)> openActivity;
};

// The poster: each category with its first three events and, when it holds more, a link to all of
// them. The store is loaded on entry and emptied on leaving.
class PosterEventsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowsPerCategory = 3;

    explicit PosterEventsPage(PosterPagesContext context, QWidget* parent = nullptr);
    ~PosterEventsPage() override;

    // "Все", with the category's total once it is more than the rows shown.
    static QString allLinkText(int total);

private:
    void rebuild();
    QWidget* column();

    PosterPagesContext m_c;
    ForHomiesContentWrapper* m_frame = nullptr;
    bool m_rebuildQueued = false;
};

// One category's events, a page of 50 asked for at the list's end.
class PosterEventsBySectionPage : public QWidget {
    Q_OBJECT
public:
    PosterEventsBySectionPage(PosterPagesContext context, QString section, QString title, QWidget* parent = nullptr);
    ~PosterEventsBySectionPage() override;

private:
    void rebuild();

    PosterPagesContext m_c;
    CmsEventsFilter m_previous;
    QString m_title;
    ForHomiesContentWrapper* m_frame = nullptr;
    bool m_rebuildQueued = false;
};

} // namespace zanth::activities
