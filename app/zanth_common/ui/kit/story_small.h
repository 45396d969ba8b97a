#pragma once

#include "kit_context.h"
#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class ImagedButton;

// A story's preview: a 100 px picture tile with the title, ringed green until the story was
// viewed (white after), with the draft mark for a draft. It follows the story's viewed flag.
class StorySmall : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        CmsStory story;
        QString storageBase; // the storage service's address, for the story's stored picture
        std::function<void()> onTap;
        std::optional<TextStyle> titleStyle; // none: the small title style, line height 1.4, black
    };

    static constexpr int side = 100;

    StorySmall(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // The title as shown: each backslash-n of the stored text a line break.
    static QString shownTitle(const QString& stored);
    ImagedButton* button() const { return m_button; }
    QColor ringColour() const;

    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A tile given another size (a shared story in a chat fills its card) keeps its ring inset.
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    bool m_viewed = false;
    ImagedButton* m_button = nullptr;
};

} // namespace zanth
