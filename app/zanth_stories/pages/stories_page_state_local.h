#pragma once

#include "zanth_common/models/content/cms_base.h"
#include "zanth_stories/stores/stories_state.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace zanth::stories {

// The viewer's own state: which story it opens with, the stories it already reported to the
// marketing events, and in the app-update mode a private store holding only that story.
class StoriesPageStateLocal : public QObject {
    Q_OBJECT
public:
    static constexpr const char* visitOperation = "MpLumoStoryVisitEvent";

    struct Collaborators {
        StoriesState* stories = nullptr;
        // The app-update mode's store; called once, in that mode only.
        std::function<std::unique_ptr<StoriesState>()> makePrivateStories;
        std::function<bool()> isAppUpdateStoryView;
        std::function<void()> clearAppUpdateFlag;
        std::function<bool()> isSendEnabled;
        std::function<void(const QString& operation, const QJsonObject& body)> sendMarketing;
    };

    StoriesPageStateLocal(Collaborators collaborators, std::optional<std::int64_t> id,
                          std::optional<CmsStoriesFilter> filter, QObject* parent = nullptr);
    ~StoriesPageStateLocal() override;

    std::optional<std::int64_t> id() const { return m_id; }
    std::optional<CmsStoriesFilter> filter() const { return m_filter; }
    bool isAppUpdateStoryView() const { return m_appUpdate; }
    StoriesState* storiesState() const { return m_stories; }
    const QSet<std::int64_t>& reported() const { return m_reported; }

    void initialize();
    void onPageChanged(int index);
    void dispose();

private:
    void logStory(const CmsStory& story);

    Collaborators m_c;
    std::optional<std::int64_t> m_id;
    std::optional<CmsStoriesFilter> m_filter;
    bool m_appUpdate = false;
    bool m_disposed = false;
    StoriesState* m_stories = nullptr;
    std::unique_ptr<StoriesState> m_private;
    QSet<std::int64_t> m_reported;
};

} // namespace zanth::stories
