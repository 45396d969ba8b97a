/*
 * Chooses the store the viewer works on, passes page turns to it and reports each newly reached
 * story once. In the app-update mode a private store replaces the shared one, and dispose later
 * hands it to the event loop for deletion. initialize has to run before the store is used, and
 * dispose also runs from the destructor.
 */
#include "stories_page_state_local.h"

#include "zanth_common/utils/async/spawn.h"

namespace zanth::stories {

// The app-update flag is read once here, so clearing it later does not change this viewer's mode.
StoriesPageStateLocal::StoriesPageStateLocal(Collaborators collaborators, std::optional<std::int64_t> id,
                                             std::optional<CmsStoriesFilter> filter, QObject* parent)
    : QObject(parent), m_c(std::move(collaborators)), m_id(id), m_filter(std::move(filter)),
      m_appUpdate(m_c.isAppUpdateStoryView && m_c.isAppUpdateStoryView()), m_stories(m_c.stories) {}

StoriesPageStateLocal::~StoriesPageStateLocal() { dispose(); }

void StoriesPageStateLocal::initialize() {
    // The id and filter are not used in this mode. If the factory returns null, there is no store
    // at all; if there is no factory, the shared store is used as usual.
    if (m_appUpdate && m_c.makePrivateStories) {
        m_private = m_c.makePrivateStories();
        m_stories = m_private.get();
        if (!m_stories)
            return;
        spawn(m_stories, m_stories->loadAppUpdateStory(), "StoriesState::loadAppUpdateStory");
        spawn(m_stories, m_stories->initialize(), "StoriesState::initialize");
        return;
    }
    if (!m_stories)
        return;
    if (m_id) {
        // The opening story counts as reported: only stories reached by turning are, and turning
        // back to it sends nothing either.
        m_reported.insert(*m_id);
        spawn(m_stories, m_stories->setActiveStoryId(*m_id), "StoriesState::setActiveStoryId");
    }
    // The opening story is looked up under the filter that was current before the viewer.
    if (m_filter)
        spawn(m_stories, m_stories->setCurrentFilter(*m_filter, false), "StoriesState::setCurrentFilter");
}

void StoriesPageStateLocal::onPageChanged(int index) {
    if (!m_stories)
        return;
    // The local copy keeps the story reference below valid even if the store changes its list
    // during the call.
    const QList<CmsStory> stories = m_stories->filteredStories();
    if (index < 0 || index >= stories.size())
        return;
    const CmsStory& story = stories[index];
    spawn(m_stories, m_stories->setActiveStoryId(story.id), "StoriesState::setActiveStoryId");
    logStory(story);
}

void StoriesPageStateLocal::logStory(const CmsStory& story) {
    // Opening on 5 and turning to 7, back to 5 and again to 7 sends one event, for 7.
    if (m_reported.contains(story.id))
        return;
    if (m_c.isSendEnabled && m_c.isSendEnabled() && m_c.sendMarketing) {
        const QJsonObject body{
            {QStringLiteral("customerAction"),
             QJsonObject{{QStringLiteral("customFields"), QJsonObject{{QStringLiteral("title"), story.title}}}}}};
        m_c.sendMarketing(QString::fromLatin1(visitOperation), body);
    }
    // Recorded even when sending is off, so switching it on later does not report stories already
    // passed.
    m_reported.insert(story.id);
}

void StoriesPageStateLocal::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    // The shared store belongs to others and is left untouched.
    if (!m_appUpdate)
        return;
    if (m_private) {
        StoriesState* stories = m_private.get();
        spawn(stories, stories->dispose(), "StoriesState::dispose");
        // The store goes with the viewer once its disposal has run its course.
        m_private.release()->deleteLater();
    }
    m_stories = nullptr;
    if (m_c.clearAppUpdateFlag)
        m_c.clearAppUpdateFlag();
}

} // namespace zanth::stories
