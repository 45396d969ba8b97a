/*
 * Draws a campaign's rating as a podium of up to three entries, a column of tiles for the rest and
 * a placeholder that stands for the next page. RatingPage owns its MotivationRatingState; a change
 * of the ratings or of the loading flag runs showRatings, which shows a skeleton, an empty view or
 * the rating. showPodium and showTiles compare the new list with what they built last and replace
 * what differs. checkPaging asks the store for more, and the result comes back through the same
 * binding. The panels look like one card because they square the corners where they meet.
 */
#include "motivation_rating_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/motivation_styles.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_motivation/stores/motivation_state.h"
#include "zanth_motivation/ui/motivation_elements.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::motivation {

// Only places 1 to 3 have a colour. No place, zero, a negative one or 4 and above give nullopt,
// which PlaceAvatar takes as no ring and PlaceBadge as a white fill.
std::optional<QColor> winnerColour(std::optional<std::int64_t> place) {
    if (!place)
        return std::nullopt;
    switch (*place) {
    case 1:
        return qcolor(kMotivationStyle.placeGold);
    case 2:
        return qcolor(kMotivationStyle.placeSilver);
    case 3:
        return qcolor(kMotivationStyle.placeBronze);
    default:
        return std::nullopt;
    }
}

// Gives indices into the rating, left to right, with the leader in the middle: for 3 or more
// entries the second, the first, the third. Each index is below count, so the caller may use it on
// the list unchecked; a count of 10 still gives three.
QList<int> podiumOrder(int count) {
    if (count <= 0)
        return {};
    if (count == 1)
        return {0};
    if (count == 2)
        return {1, 0};
    return {1, 0, 2};
}

namespace {

// Each space becomes a line break, so a name of two words takes two lines and fits a narrow podium
// column.
QString nameLines(const ZanthUser& user) {
    QString name = user.nameSurname();
    return name.replace(QLatin1Char(' '), QLatin1Char('\n'));
}

// The place's badge: a shadowed circle with the number, over the avatar.
class PlaceBadge : public QWidget {
public:
    // The place must be at least 1, as PlaceAvatar ensures: paintEvent writes white digits for
    // anything up to 3, which would vanish on the white fill of an uncoloured place.
    PlaceBadge(std::int64_t place, QWidget* parent) : QWidget(parent), m_place(place) {
        setObjectName(QStringLiteral("MotivationRatingPlace"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const int radius = place == 1 ? 10 : 8;
        // Leaves a pixel around the circle and one more below for the shadow. For place 1 the
        // widget is 22 by 23: the circle spans 1 to 21, and its shadow, 1.2 lower, ends at 22.2.
        // The radius must match the one in paintEvent.
        setFixedSize(2 * radius + 2, 2 * radius + 3);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double radius = m_place == 1 ? 10 : 8;
        const QRectF badge(1, 1, 2 * radius, 2 * radius);
        const std::optional<QColor> colour = winnerColour(m_place);
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(kMotivationStyle.placeShadow));
        p.drawEllipse(badge.translated(0, 1.2));
        p.setBrush(colour ? *colour : qcolor(kMotivationStyle.white));
        p.drawEllipse(badge);
        QFont font = this->font();
        // The leader's larger circle takes 12 pixel digits; places above 3 get 10 and the second
        // and third 9.
        font.setPixelSize(m_place == 1 ? 12 : (m_place > 3 ? 10 : 9));
        p.setFont(font);
        p.setPen(qcolor(m_place <= 3 ? kMotivationStyle.white : kMotivationStyle.black));
        p.drawText(badge, Qt::AlignCenter, QString::number(m_place));
    }

private:
    std::int64_t m_place;
};

// The avatar in its ring, with the place's badge: the first three rings and badges in their
// colours, the others a white badge at the lower right. An entry without a place, or below 1, has
// neither ring nor badge.
class PlaceAvatar : public QWidget {
public:
    PlaceAvatar(KitContext& kit, const MotivationProfile& entry, int size, QWidget* parent)
        : QWidget(parent), m_place(entry.number), m_size(size) {
        setObjectName(QStringLiteral("MotivationRating__avatar"));
        // kSide on both sides gives the badge room beyond the ring. Size 80 makes a widget of 104
        // by 84, with the ring at x 12 to 92 and a 72 pixel avatar centred in it, 4 pixels from
        // its edge.
        setFixedSize(size + 2 * kSide, size + 4);
        auto* avatar = Avatar::user(kit, entry.user, size - 8, 14, this);
        avatar->setFixedSize(size - 8, size - 8);
        avatar->move(kSide + 4, 4);
        // A tap passes through the avatar to the InkSurface that holds this widget, where the user
        // is opened.
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_place && *m_place >= 1) {
            const std::int64_t place = *m_place;
            const double a = size;
            const int radius = place == 1 ? 10 : 8;
            // The first three badges sit at the top, the others at the lower right. Place 1 at
            // size 80: 80 / 6 is 13.3, so the badge goes to x 25, y 3. Place 4 at size 40: 40 / 9
            // is 4.4, so x is 12 + 40 - 4.4 - 16, cut to 31, and y is 19.
            QPointF topLeft;
            if (place <= 3)
                topLeft = QPointF(kSide + (place == 1 ? a / 6 : a / 6 + 16), (place == 1 ? a / 6 - 10 : a / 6 - 8));
            else
                topLeft = QPointF(kSide + a - a / 9 - 2 * radius, a - a / 9 - 2 * radius);
            auto* badge = new PlaceBadge(place, this);
            // Kept inside the widget: the badge may stand out of the avatar's box, never out of this.
            badge->move(std::clamp(int(topLeft.x()), 0, width() - badge->width()),
                        std::clamp(int(topLeft.y()), 0, height() - badge->height()));
            badge->raise();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const std::optional<QColor> colour = winnerColour(m_place);
        if (!colour)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(*colour, 2));
        p.setBrush(Qt::NoBrush);
        // Pulled in by half of the pen's width, so the 2 pixel stroke stays within the avatar's
        // box and is not clipped at the top.
        p.drawEllipse(QRectF(kSide, 0, m_size, m_size).adjusted(1, 1, -1, -1));
    }

private:
    static constexpr int kSide = 12;
    std::optional<std::int64_t> m_place;
    int m_size = 0;
};

// A panel on the theme's background with the given rounded corners.
class Panel : public QWidget {
public:
    Panel(KitContext& kit, bool roundTop, bool roundBottom, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_top(roundTop), m_bottom(roundBottom) {
        // The background colour is read while painting, so a repaint is enough to follow the
        // theme.
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

    void setRoundBottom(bool round) {
        if (round == m_bottom)
            return;
        m_bottom = round;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        const double radius = 16;
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        // Square corners where the panel joins its neighbour.
        if (!m_top)
            path.addRect(QRectF(r.left(), r.top(), r.width(), radius));
        if (!m_bottom)
            path.addRect(QRectF(r.left(), r.bottom() - radius, r.width(), radius));
        // The square strips overlap the rounded rectangle. Winding fill paints the overlap, where
        // the path's default odd-even rule would leave it empty.
        path.setFillRule(Qt::WindingFill);
        p.fillPath(path, qcolor(m_kit.theme().colors().background));
    }

private:
    KitContext& m_kit;
    bool m_top;
    bool m_bottom;
};

// Without a filter the page starts no load of its own and checkPaging returns early, since both
// need the campaign's id.
class RatingPage : public QWidget {
public:
    RatingPage(const MotivationPagesContext& context, std::optional<MotivationRatingCompetitonFilter> filter,
               QWidget* parent)
        : QWidget(parent), m_context(context), m_filter(std::move(filter)), m_store(context.services) {
        setObjectName(QStringLiteral("MotivationRatingPage"));
        KitContext& kit = *context.kit;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ZanthAppBar::Settings bar;
        bar.title = QStringLiteral("Рейтинг");
        bar.backButtonKey = QStringLiteral("appBarBackKey");
        auto back = context.back;
        bar.onBack = [back] {
            if (back)
                back();
        };
        layout->addWidget(new ZanthAppBar(kit, bar, this));
        m_area = scrollingColumn(this, &m_column, QMargins(24, 24, 24, 24));
        m_area->setObjectName(QStringLiteral("MotivationRating"));
        m_area->setAccessibleName(QStringLiteral("Рейтинг"));
        layout->addWidget(m_area, 1);
        m_column->setSpacing(0);
        m_skeleton = loadingCards(kit, 6, 60, m_area);
        m_skeleton->setObjectName(QStringLiteral("MotivationRatingContentSkeleton"));
        m_column->addWidget(m_skeleton);
        m_empty = emptyView(kit, kLightHouse, QString(), m_area);
        m_column->addWidget(m_empty, 1);
        // The podium and the tiles stay as they are while further pages add tiles below them.
        m_rating = new QWidget(m_area);
        m_rating->setObjectName(QStringLiteral("MotivationRating__items"));
        auto* rating = new QVBoxLayout(m_rating);
        rating->setContentsMargins(0, 0, 0, 0);
        rating->setSpacing(0);
        m_podiumHolder = new QVBoxLayout;
        rating->addLayout(m_podiumHolder);
        m_tiles = new QVBoxLayout;
        m_tiles->setSpacing(0);
        rating->addLayout(m_tiles);
        // Rounded at the bottom because it closes the card while more pages remain; the last tile
        // takes over that role when it is hidden.
        m_placeholder = new Panel(kit, false, true, m_rating);
        m_placeholder->setObjectName(QStringLiteral("MotivationRatingPlaceholder"));
        auto* holder = new QVBoxLayout(m_placeholder);
        holder->setContentsMargins(20, 8, 20, 8);
        holder->addWidget(loadingCards(kit, 1, 60, m_placeholder));
        rating->addWidget(m_placeholder);
        m_column->addWidget(m_rating);
        m_column->addStretch();
        if (auto* scroll = qobject_cast<QScrollArea*>(m_area)) {
            connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkPaging(); });
            m_pull = new PullToRefresh(scroll, [this] { return m_store.refresh(); }, qcolor(kMotivationStyle.green));
        }
        bindAll(this, {m_store.bindableRatings(), m_store.bindableIsLoading()}, [this] { showRatings(); });
        if (m_filter)
            spawn(this, m_store.selectFilter(m_filter->campaign.id), "MotivationRatingPage::selectFilter");
        showRatings();
    }
    ~RatingPage() override {
        // Set before the store is disposed, so that a notification raised by dispose finds
        // showRatings closed and builds no widgets in a page being destroyed.
        m_closing = true;
        m_store.dispose();
    }

    MotivationRatingState& store() { return m_store; }

private:
    QScrollBar* scrollBar() const {
        auto* scroll = qobject_cast<QScrollArea*>(m_area);
        return scroll ? scroll->verticalScrollBar() : nullptr;
    }
    void showRatings() {
        if (m_closing)
            return;
        KitContext& kit = *m_context.kit;
        const QList<MotivationProfile> ratings = m_store.ratings();
        const bool loading = m_store.isLoading();
        // A pull cannot start a second refresh while a page is loading.
        if (m_pull)
            m_pull->setEnabled(!loading);
        QScrollBar* bar = scrollBar();
        // The skeleton stands in for the whole rating while a page loads; the reader comes back
        // to where they were, not to the top.
        if (ratings.isEmpty())
            m_keptScroll.reset(); // a rating started over opens at its top
        else if (loading && m_rating->isVisible() && bar)
            m_keptScroll = bar->value();
        m_skeleton->setVisible(loading);
        m_empty->setVisible(!loading && ratings.isEmpty());
        // Hiding the rating also protects the kept offset: another notification during the same
        // load finds m_rating invisible and does not overwrite it with the position of the shorter
        // skeleton.
        m_rating->setVisible(!loading && !ratings.isEmpty());
        // The podium and tiles stay built behind the skeleton, so the next list can be compared
        // with them.
        if (loading)
            return;
        showPodium(kit, ratings);
        showTiles(kit, ratings);
        const bool more = m_store.canLoadMore() && !ratings.isEmpty();
        m_placeholder->setVisible(more);
        // Runs after showTiles, which leaves the tiles square. The cast holds because m_tilePanels
        // is filled only with what tile() returns, a Panel. With three entries or fewer there are
        // no tiles, and the podium rounds its own bottom.
        if (!m_tileEntries.isEmpty())
            static_cast<Panel*>(m_tilePanels.last())->setRoundBottom(!more);
        if (m_keptScroll && bar) {
            // Taken out and cleared before the timer, so a later notification does not bring the
            // reader back a second time.
            const int value = *m_keptScroll;
            m_keptScroll.reset();
            QTimer::singleShot(0, this, [this, value] {
                // The content takes its new height before the bar can reach the old place.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                if (QScrollBar* b = scrollBar())
                    b->setValue(value);
                checkPaging();
            });
        }
        // Needed without any scrolling: when the first page is shorter than the viewport, the
        // placeholder is already in sight and the scroll bar's value never changes. By the time it
        // runs, the widgets added here are in their layouts.
        QTimer::singleShot(0, this, [this] { checkPaging(); });
    }
    void showPodium(KitContext& kit, const QList<MotivationProfile>& ratings) {
        const QList<MotivationProfile> first = ratings.mid(0, 3);
        // A fourth entry alone forces a rebuild. Going from 3 entries to 4 leaves the first three
        // equal, but the podium must lose its round bottom and gain the divider above the tiles.
        const bool joined = ratings.size() >= 4;
        if (m_podium && first == m_podiumEntries && joined == m_podiumJoined)
            return;
        delete m_podium;
        m_podiumEntries = first;
        m_podiumJoined = joined;
        m_podium = podium(kit, ratings);
        m_podiumHolder->addWidget(m_podium);
    }
    // Tiles already shown for the same entries stay; only the entries after them get new tiles.
    void showTiles(KitContext& kit, const QList<MotivationProfile>& ratings) {
        // Keeps the longest common start of the old and new lists. With 10 entries shown there are
        // 7 tiles; when the list grows to 20, kept is 7 and 10 tiles are appended. If the third
        // tile's entry changed instead, kept is 2 and everything from there on is built again.
        const QList<MotivationProfile> others = ratings.size() > 3 ? ratings.mid(3) : QList<MotivationProfile>();
        int kept = 0;
        while (kept < m_tileEntries.size() && kept < others.size() && m_tileEntries[kept] == others[kept])
            ++kept;
        if (kept < m_tileEntries.size()) {
            // Deleting a widget also takes it out of its layout, so the new tiles appended below
            // land right after the kept ones. Panels and entries are cut to the same length, as
            // the index of one is used for the other.
            for (int i = kept; i < m_tilePanels.size(); ++i)
                delete m_tilePanels[i];
            m_tilePanels.resize(kept);
            m_tileEntries.resize(kept);
        }
        // The tile that was last may still have a round bottom, which would show as a notch once
        // others follow it. showRatings rounds the new last one afterwards.
        for (int i = 0; i < kept; ++i)
            static_cast<Panel*>(m_tilePanels[i])->setRoundBottom(false);
        for (int i = kept; i < others.size(); ++i) {
            QWidget* panel = tile(kit, others[i], false);
            m_tiles->addWidget(panel);
            m_tilePanels.append(panel);
            m_tileEntries.append(others[i]);
        }
    }
    QWidget* podium(KitContext& kit, const QList<MotivationProfile>& ratings) {
        const bool joined = ratings.size() >= 4;
        auto* panel = new Panel(kit, true, !joined, m_rating);
        panel->setObjectName(QStringLiteral("MotivationRating__winners"));
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 24, 0, joined ? 0 : 16);
        column->setSpacing(0);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        for (int index : podiumOrder(int(ratings.size()))) {
            const MotivationProfile& entry = ratings[index];
            auto* winner = entryTap(entry, panel);
            winner->setObjectName(QStringLiteral("MotivationRating__tileWinner"));
            auto* l = new QVBoxLayout(winner);
            l->setContentsMargins(4, 0, 4, 0);
            l->setSpacing(4);
            // The size follows the entry's own place and not its position in the row: two entries
            // that share place 1 are both large, and one without a place is small.
            auto* avatar = new PlaceAvatar(kit, entry, entry.number == 1 ? 80 : 56, winner);
            l->addWidget(avatar, 0, Qt::AlignHCenter);
            auto* name = motivationText(kit, nameLines(entry.user), TextRole::bodyLarge, winner);
            name->setAlignment(Qt::AlignHCenter);
            name->setMaxLines(4);
            l->addWidget(name);
            l->addWidget(points(kit, entry, Qt::AlignHCenter, 14, winner));
            l->addStretch();
            // Equal stretch gives the columns the same width whatever the names, and the top
            // alignment lines up avatars of unequal height at their upper edge.
            row->addWidget(winner, 1, Qt::AlignTop);
        }
        column->addLayout(row);
        if (joined) {
            auto* divider = new QWidget(panel);
            divider->setObjectName(QStringLiteral("MotivationRatingDivider"));
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
            // The palette holds a fixed colour, so it has to be set again for another theme.
            followTheme(kit, divider, [divider](const ZanthTheme& theme) {
                QPalette palette = divider->palette();
                palette.setColor(QPalette::Window, qcolor(theme.colors().divider));
                divider->setPalette(palette);
            });
            auto* holder = new QVBoxLayout;
            holder->setContentsMargins(20, 16, 20, 16);
            holder->addWidget(divider);
            column->addLayout(holder);
        }
        return panel;
    }
    QWidget* points(KitContext& kit, const MotivationProfile& entry, Qt::Alignment alignment, double size, QWidget* parent) {
        auto* text = motivationText(kit, QString::number(entry.totalUnits), TextRole::bodyLarge, parent,
                                    [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.ratingPoints); }, size);
        text->setAlignment(alignment);
        text->setObjectName(QStringLiteral("MotivationRatingPoints"));
        return text;
    }
    InkSurface* entryTap(const MotivationProfile& entry, QWidget* parent) {
        auto* surface = new InkSurface(parent);
        // The place is read out first, as in "2 место, " before the name and the points; an entry
        // without a place starts with the name.
        const QString place = entry.number ? QString::number(*entry.number) + QStringLiteral(" место, ") : QString();
        surface->setAccessibleName(place + entry.user.nameSurname() + QStringLiteral(", ") +
                                   QString::number(entry.totalUnits));
        // The callback and the upn are copied into the handler, because entry refers to a list
        // that lives only as long as the showRatings call, while the tap comes later.
        auto open = m_context.openUser;
        const std::optional<QString> upn = entry.user.upn;
        surface->setOnTap([open, upn] {
            if (open)
                open(upn);
        });
        return surface;
    }
    // showTiles passes false for last, since the bottom corners are settled only after all tiles
    // are in place.
    QWidget* tile(KitContext& kit, const MotivationProfile& entry, bool last) {
        auto* panel = new Panel(kit, false, last, m_rating);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* surface = entryTap(entry, panel);
        surface->setObjectName(QStringLiteral("MotivationRating__tile"));
        auto* row = new QHBoxLayout(surface);
        row->setContentsMargins(20, 8, 20, 8);
        row->setSpacing(12);
        row->addWidget(new PlaceAvatar(kit, entry, 40, surface));
        auto* name = motivationText(kit, nameLines(entry.user), TextRole::bodyLarge, surface);
        row->addWidget(name, 1);
        row->addWidget(points(kit, entry, Qt::AlignRight | Qt::AlignVCenter, 16, surface));
        layout->addWidget(surface);
        return panel;
    }
    // The placeholder in sight asks for the next page.
    void checkPaging() {
        // The placeholder also counts as invisible while m_rating around it is hidden, so nothing
        // is asked for behind the skeleton.
        if (m_closing || !m_placeholder->isVisible() || m_store.isLoading() || !m_store.canLoadMore() || !m_filter)
            return;
        auto* scroll = qobject_cast<QScrollArea*>(m_area);
        if (!scroll)
            return;
        // Tiles just added have no place yet: measured before their layout, the placeholder would
        // seem to be in sight and ask for a page nobody scrolled to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Measured from the top of the viewport. With a viewport 600 high, a placeholder at 640 is
        // still below the edge and waits, while one at 600 or less asks for the page.
        const QPoint top = m_placeholder->mapTo(scroll->viewport(), QPoint(0, 0));
        if (top.y() > scroll->viewport()->height())
            return;
        const std::int64_t id = m_filter->campaign.id;
        // The load starts from the event loop, and the state is checked again there: scrolling and
        // showRatings can queue several of these before the first one runs, and a load may have
        // begun in between.
        QTimer::singleShot(0, this, [this, id] {
            if (!m_closing && !m_store.isLoading() && m_store.canLoadMore())
                spawn(this, m_store.loadRatings(id, false), "MotivationRatingPage::loadMore");
        });
    }

    MotivationPagesContext m_context;
    std::optional<MotivationRatingCompetitonFilter> m_filter;
    MotivationRatingState m_store;
    bool m_closing = false;
    QWidget* m_area = nullptr;
    QVBoxLayout* m_column = nullptr;
    PullToRefresh* m_pull = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_rating = nullptr;
    QVBoxLayout* m_podiumHolder = nullptr;
    QWidget* m_podium = nullptr;
    // What the podium on screen was built from; together with m_podiumJoined it decides whether
    // showPodium may keep it.
    QList<MotivationProfile> m_podiumEntries;
    bool m_podiumJoined = false;
    QVBoxLayout* m_tiles = nullptr;
    // Runs parallel to m_tileEntries: the panel at i shows the entry at i, which is the rating's
    // entry i + 3.
    QList<QWidget*> m_tilePanels;
    QList<MotivationProfile> m_tileEntries;
    Panel* m_placeholder = nullptr;
    // The scroll offset saved when a load hides the rating; empty at other times and after the
    // list was emptied, so that a new rating opens at its top.
    std::optional<int> m_keptScroll;
};

} // namespace

// The page copies the context and the filter, so neither argument has to outlive the call; the
// parent, if given, owns the page.
QWidget* makeRatingPage(const MotivationPagesContext& context,
                        const std::optional<MotivationRatingCompetitonFilter>& filter, QWidget* parent) {
    return new RatingPage(context, filter, parent);
}

} // namespace zanth::motivation
