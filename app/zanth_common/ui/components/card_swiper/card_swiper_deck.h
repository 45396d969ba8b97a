#pragma once

#include "zanth_common/models/content/cms_base.h"

#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

namespace zanth {

using CardSwiperItem = std::shared_ptr<const BaseCmsModel>;

enum class CardSwiperDirection { left, right, top, bottom };

inline bool isVertical(CardSwiperDirection direction) {
    return int(direction) > 1;
}
// "CardSwiperDirection." and the value's name.
QString toString(CardSwiperDirection direction);

// Lets a deck start a swipe without a drag. The deck owns it; swipers only listen.
class CardSwiperController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<CardSwiperDirection> direction() const { return m_direction; }
    void swipe(CardSwiperDirection direction) {
        m_direction = direction;
        Q_EMIT swipeRequested();
    }

Q_SIGNALS:
    void swipeRequested();

private:
    std::optional<CardSwiperDirection> m_direction;
};

// What a swiper needs of the store behind its deck.
class CardSwiperDeck {
public:
    virtual ~CardSwiperDeck() = default;

    // Top card first; the swiper itself moves the top item to the end after each swipe-out.
    virtual QBindable<QList<CardSwiperItem>> bindableSwipeItems() = 0;
    virtual QBindable<bool> bindableIsLoading() = 0;
    virtual QBindable<bool> bindableIsFinished() = 0;
    // 0, 1 or 2; larger counts as 2.
    virtual QBindable<int> bindableBackCardsCount() = 0;
    // May be null.
    virtual CardSwiperController* controller() = 0;

    virtual void onSwipeRight(const CardSwiperItem& item) = 0;
    virtual void onSwipeLeft(const CardSwiperItem& item) = 0;
    virtual void onItemSwiped(const CardSwiperItem& item) = 0;
    // A card's like button: asks the controller to swipe.
    virtual void swipe(CardSwiperDirection direction, const CardSwiperItem& item) {
        Q_UNUSED(item);
        if (CardSwiperController* c = controller())
            c->swipe(direction);
    }
};

} // namespace zanth
