#pragma once

#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QWidget>

#include <functional>

namespace zanth {
class TextView;
class ZanthActionButton;
class ZanthStats;
}

namespace zanth::stories {

// What lies over a slide: its title, description and button where the slide places them, and the
// bar of like, favourite and share at the bottom.
class StoryHapticContent : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        CmsStoryItem slide;
        bool isLiked = false;
        long long likesCount = 0;
        bool isFavourite = false;
        bool isFavouriteChanging = false;
        std::function<void()> onLike;
        std::function<void()> onFavourite;
        std::function<void()> onShare;
        std::function<void()> onButton;
        int topReserve = 0; // the bars and the close button above the content
    };

    StoryHapticContent(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // The slide's "\n" pairs as line breaks.
    static QString withLineBreaks(const QString& text);
    static QString buttonLabel(const CmsStoryItem& slide);
    static Qt::Alignment alignment(ContentPosition position);

    // The marks changed: the bar is built anew with them.
    void setMarks(bool isLiked, long long likesCount, bool isFavourite, bool isFavouriteChanging);

    TextView* title() const { return m_title; }
    TextView* description() const { return m_description; }
    ZanthActionButton* button() const { return m_button; }
    ZanthStats* stats() const { return m_stats; }
    QWidget* block() const { return m_block; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildStats();

    KitContext& m_kit;
    Settings m_settings;
    QWidget* m_block = nullptr;
    QWidget* m_statsHost = nullptr;
    TextView* m_title = nullptr;
    TextView* m_description = nullptr;
    ZanthActionButton* m_button = nullptr;
    ZanthStats* m_stats = nullptr;
};

} // namespace zanth::stories
