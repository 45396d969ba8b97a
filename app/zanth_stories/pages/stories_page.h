/*
 * Declares the viewer widget and the bundle of services its owner hands over. The page keeps the
 * bundle for its whole life, so whatever the raw pointers and callbacks refer to has to outlive
 * it. Store logic sits in the StoriesPageStateLocal it owns, while the widgets are children that
 * Qt deletes with the page.
 */
#pragma once

#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_stories/pages/stories_page_state_local.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class ZanthCloseCircleButton;
}

namespace zanth::stories {

class FavoriteStoriesState;
class StoryHapticContent;
class StoryPagedView;

struct StoriesPageServices {
    // Must be set, as the constructor dereferences it; the callbacks below may be left empty.
    KitContext* kit = nullptr;
    StoriesPageStateLocal::Collaborators state;
    FavoriteStoriesState* favorites = nullptr;
    std::function<QString()> storageBase;
    std::function<QMap<QString, QString>(const QString& url)> imageHeaders;
    // Pops the viewer's route.
    std::function<void()> close;
    // Runs after close, except in the app-update mode, where the viewer stays open.
    std::function<void(const CmsStory& story)> share;
    std::function<void(const QString& url)> openLink;
    std::function<void(const QString& text, const QString& requestId)> showError;
};

// The full-window story viewer: the stories of the current filter, one page each.
class StoriesPage : public QWidget {
    Q_OBJECT
public:
    StoriesPage(StoriesPageServices services, std::optional<std::int64_t> id, std::optional<CmsStoriesFilter> filter,
                std::function<void()> onClose = {}, QWidget* parent = nullptr);
    ~StoriesPage() override;

    static constexpr std::chrono::milliseconds slideDuration{7000};
    static constexpr char32_t closeGlyph = 0xE805;

    StoriesPageStateLocal& state() const { return *m_state; }
    // Null until stories have arrived. The pointer changes when a different list comes in, so do
    // not hold on to it.
    StoryPagedView* pagedView() const { return m_view; }
    QWidget* loadingView() const { return m_loading; }
    ZanthCloseCircleButton* closeButton() const { return m_closeButton; }
    StoryHapticContent* content() const { return m_content; }
    // Whether the slide link opens: http(s) only, the rest is dropped.
    static bool isOpenableLink(const QString& url);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void onPop();
    QWidget* makeBackground(int page, int slide, QWidget* parent);
    QWidget* makeOverlay(int page, int slide, QWidget* parent);
    void layoutChildren();

    StoriesPageServices m_services;
    // Used in the app-update mode alone; otherwise services.close ends the viewer.
    std::function<void()> m_onClose;
    std::unique_ptr<StoriesPageStateLocal> m_state;
    // The list m_view was built from; page numbers are indexes into it.
    QList<CmsStory> m_shown;
    QWidget* m_loading = nullptr;
    StoryPagedView* m_view = nullptr;
    ZanthCloseCircleButton* m_closeButton = nullptr;
    // The overlay built last, which need not be the one on show; turns null when that overlay is
    // deleted.
    QPointer<StoryHapticContent> m_content;
    bool m_closing = false;
    bool m_moreAsked = false;
};

} // namespace zanth::stories
