#pragma once

#include <QMargins>
#include <QWidget>

#include <functional>

namespace zanth {
class CmsCardSwiperState;
class KitContext;
class ZanthCardSwiper;
} // namespace zanth

namespace zanth::activities {

// The deck "Афиша" with its title row: the info button that explains the swipes and, where asked,
// the link "Все" to the poster. The home page and the poster show the same deck store.
class HomeActivitiesSection : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kInfoGlyph = 0xE96A;

    struct Settings {
        bool showAll = false;
        QMargins padding;
        std::function<void(qint64 id)> openActivity;
        std::function<void()> openPoster;
        // Shows the deck's explanation in a sheet; null: the info button does nothing.
        std::function<void(QWidget* sheet)> showSheet;
    };

    HomeActivitiesSection(KitContext& kit, CmsCardSwiperState& deck, Settings settings,
                          QWidget* parent = nullptr);

    ZanthCardSwiper* swiper() const { return m_swiper; }
    QWidget* infoButton() const { return m_info; }
    // Null without the link.
    QWidget* allLink() const { return m_all; }

private:
    ZanthCardSwiper* m_swiper = nullptr;
    QWidget* m_info = nullptr;
    QWidget* m_all = nullptr;
};

} // namespace zanth::activities
