#pragma once

#include "zanth_activities/stores/activity_page_state_local.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace zanth {
class KitContext;
class ZanthCmsContentPageWrapper;
class ZanthIconButton;
class TextView;
} // namespace zanth

namespace zanth::activities {

// What the event page uses; the module fills it, a test by hand.
struct ActivityPageContext {
    KitContext* kit = nullptr;
    ActivityState::Collaborators store;
    QString storageBase;
    std::function<void(const QString& tag)> openTag;
    std::function<void(const BaseCmsActivity& activity)> share;
    std::function<void(const QStringList& urls, int index)> openGallery;
    // The notice of a section still to come; completes when it closes.
    std::function<QCoro::Task<void>()> showUnderConstruction;
    // The standard error dialog with the request id to copy; completes when it closes.
    std::function<QCoro::Task<void>(QString error, QString requestId)> showError;
};

// One event of the poster: picture, time, repetition, place, description, attachments, tags,
// contacts and the row of like, favourite, share and views. The page owns the event's store.
class ActivityPage : public QWidget {
    Q_OBJECT
public:
    ActivityPage(ActivityPageContext context, std::int64_t id, QWidget* parent = nullptr);
    ~ActivityPage() override;

    // The route's path parameter: decimal digits, else 0.
    static std::int64_t parseId(const QString& text);
    // "5 марта 18:30 - 5 марта 20:00", the one date there is, or empty.
    static QString timeString(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);

    ActivityPageStateLocal& state() { return *m_state; }
    ZanthCmsContentPageWrapper* frame() const { return m_frame; }

private:
    void scheduleRebuild();
    void rebuild();
    void watchStore();
    void watchErrors(ActivityState* store);
    QWidget* buildContent(const BaseCmsActivity& activity);
    QWidget* buildActions(const BaseCmsActivity& activity);
    void refreshFavorite();
    void refreshViews();

    ActivityPageContext m_context;
    std::unique_ptr<ActivityPageStateLocal> m_state;
    QWidget* m_body = nullptr;
    ZanthCmsContentPageWrapper* m_frame = nullptr;
    QPointer<QWidget> m_favoriteHolder;
    QPointer<TextView> m_views;
    bool m_rebuildPending = false;
    bool m_errorShowing = false;
    bool m_watchingStore = false;
};

} // namespace zanth::activities
