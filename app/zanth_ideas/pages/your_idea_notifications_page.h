#pragma once

#include "zanth_ideas/models/idea_notification.h"
#include "zanth_ideas/ui/your_ideas_pages_context.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;
class QScrollArea;

namespace zanth {
class KitContext;
class PullToRefresh;
class ZanthIconButton;
} // namespace zanth

namespace zanth::ideas {

class YourIdeasNotificationsState;

// One notice: its title and date, the text, the reviewer's comment (folded by the arrow) and,
// for the user's own idea, "Редактировать идею". A green frame marks it until it is tapped.
class YourIdeasNotificationCard : public InkSurface {
    Q_OBJECT
public:
    struct Settings {
        IdeaNotification notification;
        std::function<void()> onTap;
        std::function<void()> onEdit;
        bool isViewed = false;
    };
    YourIdeasNotificationCard(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    bool isCommentDisplayed() const { return m_expanded && m_settings.notification.isCommentExist(); }
    bool isViewed() const { return m_settings.isViewed; }
    QWidget* editButton() const { return m_edit; }
    ZanthIconButton* arrow() const { return m_arrow; }
    void toggleExpanded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();

    KitContext& m_kit;
    Settings m_settings;
    bool m_expanded = true;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_edit = nullptr;
    ZanthIconButton* m_arrow = nullptr;
};

class YourIdeaNotificationsPageStateLocal {
public:
    explicit YourIdeaNotificationsPageStateLocal(YourIdeasNotificationsState* state) : m_state(state) {}
    void initialize();
    void dispose();

private:
    QPointer<YourIdeasNotificationsState> m_state;
};

// "Уведомления": the notices about the user's ideas, loaded when the page opens and forgotten
// when it closes; pulled, it loads them again and forgets the marks.
class YourIdeaNotificationsPage : public QWidget {
    Q_OBJECT
public:
    explicit YourIdeaNotificationsPage(YourIdeasPagesContext context, QWidget* parent = nullptr);
    ~YourIdeaNotificationsPage() override;

    QList<YourIdeasNotificationCard*> cards() const;
    PullToRefresh* pull() const { return m_pull; }

private:
    void scheduleRebuild();
    void rebuild();

    YourIdeasPagesContext m_context;
    YourIdeasNotificationsState* m_state = nullptr;
    YourIdeaNotificationsPageStateLocal m_local;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
    PullToRefresh* m_pull = nullptr;
    bool m_rebuildPending = false;
    std::vector<QPropertyNotifier> m_watches;
};

} // namespace zanth::ideas
