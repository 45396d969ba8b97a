#include "motivation_rating_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/motivation_styles.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_motivation/stores/motivation_state.h"
#include "zanth_motivation/ui/motivation_elements.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::motivation {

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

QString nameLines(const ZanthUser& user) {
    QString name = user.nameSurname();
    return name.replace(QLatin1Char(' '), QLatin1Char('\n'));
}

// The place's badge: a shadowed circle with the number, over the avatar.
class PlaceBadge : public QWidget {
public:
    PlaceBadge(std::int64_t place, QWidget* parent) : QWidget(parent), m_place(place) {
        setObjectName(QStringLiteral("MotivationRatingPlace"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const int radius = place == 1 ? 10 : 8;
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
        setFixedSize(size + 2 * kSide, size + 4);
        auto* avatar = Avatar::user(kit, entry.user, size - 8, 14, this);
        avatar->setFixedSize(size - 8, size - 8);
        avatar->move(kSide + 4, 4);
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_place && *m_place >= 1) {
            const std::int64_t place = *m_place;
            const double a = size;
            const int radius = place == 1 ? 10 : 8;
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
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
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
        path.setFillRule(Qt::WindingFill);
        p.fillPath(path, qcolor(m_kit.theme().colors().background));
    }

private:
    KitContext& m_kit;
    bool m_top;
    bool m_bottom;
};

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
        if (auto* scroll = qobject_cast<QScrollArea*>(m_area))
            connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkPaging(); });
        bindAll(this, {m_store.bindableRatings(), m_store.bindableIsLoading()}, [this] { rebuild(); });
        if (m_filter)
            spawn(this, m_store.selectFilter(m_filter->campaign.id), "MotivationRatingPage::selectFilter");
        rebuild();
    }
    ~RatingPage() override {
        m_closing = true;
        m_store.dispose();
    }

    MotivationRatingState& store() { return m_store; }

private:
    void clear() {
        m_placeholder = nullptr;
        while (QLayoutItem* item = m_column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    void rebuild() {
        if (m_closing)
            return;
        KitContext& kit = *m_context.kit;
        clear();
        const QList<MotivationProfile> ratings = m_store.ratings();
        if (m_store.isLoading()) {
            QWidget* cards = loadingCards(kit, 6, 60, m_area);
            cards->setObjectName(QStringLiteral("MotivationRatingContentSkeleton"));
            m_column->addWidget(cards);
            m_column->addStretch();
            return;
        }
        if (ratings.isEmpty()) {
            m_column->addWidget(emptyView(kit, kLightHouse, QString(), m_area), 1);
            return;
        }
        m_column->setSpacing(0);
        m_column->addWidget(podium(kit, ratings));
        const int others = std::max(0, int(ratings.size()) - 3);
        const bool more = m_store.canLoadMore();
        for (int i = 0; i < others; ++i)
            m_column->addWidget(tile(kit, ratings[i + 3], i == others - 1 && !more));
        if (more) {
            auto* holder = new Panel(kit, false, true, m_area);
            holder->setObjectName(QStringLiteral("MotivationRatingPlaceholder"));
            auto* l = new QVBoxLayout(holder);
            l->setContentsMargins(20, 8, 20, 8);
            l->addWidget(loadingCards(kit, 1, 60, holder));
            m_placeholder = holder;
            m_column->addWidget(holder);
        }
        m_column->addStretch();
        QTimer::singleShot(0, this, [this] { checkPaging(); });
    }
    QWidget* podium(KitContext& kit, const QList<MotivationProfile>& ratings) {
        const bool joined = ratings.size() >= 4;
        auto* panel = new Panel(kit, true, !joined, m_area);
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
            auto* avatar = new PlaceAvatar(kit, entry, entry.number == 1 ? 80 : 56, winner);
            l->addWidget(avatar, 0, Qt::AlignHCenter);
            auto* name = motivationText(kit, nameLines(entry.user), TextRole::bodyLarge, winner);
            name->setAlignment(Qt::AlignHCenter);
            name->setMaxLines(4);
            l->addWidget(name);
            l->addWidget(points(kit, entry, Qt::AlignHCenter, 14, winner));
            l->addStretch();
            row->addWidget(winner, 1, Qt::AlignTop);
        }
        column->addLayout(row);
        if (joined) {
            auto* divider = new QWidget(panel);
            divider->setObjectName(QStringLiteral("MotivationRatingDivider"));
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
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
                                    [](const ZanthTheme&) { return kMotivationStyle.ratingPoints; }, size);
        text->setAlignment(alignment);
        text->setObjectName(QStringLiteral("MotivationRatingPoints"));
        return text;
    }
    InkSurface* entryTap(const MotivationProfile& entry, QWidget* parent) {
        auto* surface = new InkSurface(parent);
        const QString place = entry.number ? QString::number(*entry.number) + QStringLiteral(" место, ") : QString();
        surface->setAccessibleName(place + entry.user.nameSurname() + QStringLiteral(", ") +
                                   QString::number(entry.totalUnits));
        auto open = m_context.openUser;
        const std::optional<QString> upn = entry.user.upn;
        surface->setOnTap([open, upn] {
            if (open)
                open(upn);
        });
        return surface;
    }
    QWidget* tile(KitContext& kit, const MotivationProfile& entry, bool last) {
        auto* panel = new Panel(kit, false, last, m_area);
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
        if (m_closing || !m_placeholder || m_store.isLoading() || !m_store.canLoadMore() || !m_filter)
            return;
        auto* scroll = qobject_cast<QScrollArea*>(m_area);
        if (!scroll)
            return;
        const QPoint top = m_placeholder->mapTo(scroll->viewport(), QPoint(0, 0));
        if (top.y() > scroll->viewport()->height())
            return;
        const std::int64_t id = m_filter->campaign.id;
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
    QPointer<QWidget> m_placeholder;
};

} // namespace

QWidget* makeRatingPage(const MotivationPagesContext& context,
                        const std::optional<MotivationRatingCompetitonFilter>& filter, QWidget* parent) {
    return new RatingPage(context, filter, parent);
}

} // namespace zanth::motivation
