#pragma once

#include "card_swiper.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace zanth {

// The activities deck of the home page: a skeleton while the first cards load, the swiper over
// its decorative back cards, or the empty result once nothing is left.
class ZanthCardSwiper : public QWidget {
    Q_OBJECT
public:
    class Card;
    class Info;
    enum class Shown { skeleton, deck, empty };

    static constexpr double kCardHeight = 182;
    static constexpr char const* emptyText = "Новых мероприятий пока нет.";

    // onTap gets the id of a tapped activity.
    ZanthCardSwiper(KitContext& kit, CardSwiperDeck& deck, std::function<void(qint64 id)> onTap,
                    QWidget* parent = nullptr);

    Shown shown() const { return m_shown; }
    // Null unless the deck is shown.
    CardSwiper* swiper() const { return m_swiper; }
    // The decorative cards painted behind the deck now: 0, 1 or 2.
    int backCardsDrawn() const;
    QWidget* content() const { return m_content; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();

    KitContext& m_kit;
    CardSwiperDeck& m_deck;
    std::function<void(qint64)> m_onTap;
    Shown m_shown = Shown::skeleton;
    bool m_built = false;
    QWidget* m_content = nullptr;
    CardSwiper* m_swiper = nullptr;
};

// One card of the deck: date, title and text of an activity, "Подробнее" and the like button.
class ZanthCardSwiper::Card : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t likeGlyph = 59678;

    Card(KitContext& kit, CardSwiperItem item, std::function<void(qint64)> onTap,
         std::function<void()> onLike, QWidget* parent = nullptr);

    QWidget* likeButton() const { return m_like; }
    QWidget* moreButton() const { return m_more; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void open();
    KitContext& m_kit;
    CardSwiperItem m_item;
    std::function<void(qint64)> m_onTap;
    QWidget* m_date = nullptr;
    QWidget* m_title = nullptr;
    QWidget* m_text = nullptr;
    QWidget* m_more = nullptr;
    QWidget* m_like = nullptr;
};

} // namespace zanth
