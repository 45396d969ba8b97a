/*
 * Builds the services page as widgets: an app bar, with a pinned media player under it when there
 * is a media state, over a scrolled column of sections. buildSections() asks servicesSections()
 * for the data and creates a Section for each entry; the sections share one TileMaker, which makes
 * the cards and numbers them across the whole page. Cards in two columns are positioned by
 * ColumnsBlock, the others by ordinary layouts. A theme change discards the column and repeats the
 * build from the same stored facts.
 */
#include "services_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/services_styles.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/ui/player/zanth_pinned_media_player.h"
#include "zanth_common/ui/components/services_page_section_wrapper.h"

#include <QFile>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::workspace {

namespace {

// Makes the tiles of one page in the grid's order, each in its own colour.
class TileMaker {
public:
    // The maker lives only for one build, but its cards outlive it. That is why make() copies the
    // callbacks into each card instead of referring to the members here.
    TileMaker(KitContext& kit, bool vesk, std::function<void(ServiceAction)> open,
              std::function<void(const QString&)> openRoute)
        : m_kit(kit), m_vesk(vesk), m_open(std::move(open)), m_openRoute(std::move(openRoute)) {}

    ZanthDashboardCard* make(const ServiceTile& tile, QWidget* parent) {
        const ZanthTheme& theme = m_kit.theme();
        ZanthDashboardCard::Settings s;
        s.title = tile.title;
        s.cornerRadius = 20;
        // A tile without a picture centres its title.
        if (tile.picture.isEmpty())
            s.titleAlignment = Qt::AlignCenter;
        if (m_vesk) {
            // The palette is reused from its start once the tiles outnumber its entries.
            const ArgbPair colours =
                kServicesPageStyle.veskGradient.at(m_index % kServicesPageStyle.veskGradient.size());
            Gradient g;
            g.start = QPointF(0, 0);
            g.end = QPointF(1, 1);
            g.stops = {{0.0, qcolor(colours.light)}, {1.0, qcolor(colours.dark)}};
            s.gradient = g;
            s.titleColour = qcolor(kServicesPageStyle.tileTitle);
        } else {
            // The board is the one dark tile; its title is white.
            const Argb fill =
                tile.action == ServiceAction::billboards
                    ? kServicesPageStyle.darkTile
                    : theme.pick(kServicesPageStyle.pastel.at(m_index % kServicesPageStyle.pastel.size()));
            s.background = qcolor(fill);
            // Compares the colour and not the action, so the title follows whatever fill was
            // picked above.
            s.titleColour = qcolor(fill == kServicesPageStyle.darkTile ? kServicesPageStyle.darkTileTitle
                                                                       : kServicesPageStyle.tileTitle);
        }
        // A picture not drawn yet leaves the tile plain rather than sizing it from nothing.
        if (!tile.picture.isEmpty() && QFile::exists(QStringLiteral(":/") + tile.picture)) {
            ZanthDashboardCardOverflow overflow;
            overflow.picture = tile.picture;
            // Tiles of 120 and more give the picture a factor of 0.6, lower ones 0.9: a tile of
            // 160 gets 0.6, one of 78 or 80 gets 0.9.
            overflow.heightFactor = tile.height >= 120 ? 0.6 : 0.9;
            s.overflow = overflow;
        }
        s.semanticLabel = tile.semanticLabel.value_or(QStringLiteral("@idServicesCard"));
        const ServiceAction action = tile.action;
        if (action == ServiceAction::featureRoute) {
            // The route is captured by value because the tile belongs to a list that is gone once
            // the page is built. Without a callback onTap stays unset.
            if (m_openRoute)
                s.onTap = [open = m_openRoute, route = tile.route] { open(route); };
        } else if (m_open) {
            s.onTap = [open = m_open, action] { open(action); };
        }
        auto* card = new ZanthDashboardCard(m_kit, std::move(s), parent);
        // Must be set before the card reaches ColumnsBlock, which adds up the cards' actual
        // heights.
        card->setFixedHeight(tile.height);
        // Read out by its title, on one line.
        card->surface()->setAccessibleName(QString(tile.title).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        ++m_index;
        m_made << card;
        return card;
    }

    QList<ZanthDashboardCard*> made() const { return m_made; }

private:
    KitContext& m_kit;
    bool m_vesk;
    std::function<void(ServiceAction)> m_open;
    std::function<void(const QString&)> m_openRoute;
    // Counts each tile made, including the dark one that takes no pastel. Adding or removing a
    // tile therefore shifts the colours of those after it, in later sections too.
    std::size_t m_index = 0;
    QList<ZanthDashboardCard*> m_made;
};

} // namespace

class ServicesPage::ColumnsBlock : public QWidget {
public:
    ColumnsBlock(QList<ZanthDashboardCard*> left, QList<ZanthDashboardCard*> right, QWidget* parent)
        : QWidget(parent), m_left(std::move(left)), m_right(std::move(right)) {
        // The cards were made as children of the section's content widget. They move here because
        // place() sets coordinates relative to this block.
        for (ZanthDashboardCard* card : m_left + m_right)
            card->setParent(this);
        // The block has no layout to report a size, so it fixes its own height to the taller
        // column; the surrounding layout then reserves enough room.
        setFixedHeight(std::max(heightOf(m_left), heightOf(m_right)));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Integer division may lose a pixel, which goes to the gap because the right column is
        // aligned to the right edge: a width of 327 gives columns of 155, the second starting at
        // 172. The clamp keeps the width from going negative in a block narrower than the gap.
        const int column = std::max(0, (width() - kServicesColumnGap) / 2);
        place(m_left, 0, column);
        place(m_right, width() - column, column);
    }

private:
    static int heightOf(const QList<ZanthDashboardCard*>& cards) {
        int h = 0;
        for (ZanthDashboardCard* card : cards)
            h += card->height();
        // An empty column must return early, as the formula would otherwise count minus one gap
        // and give -20.
        return cards.isEmpty() ? 0 : h + kServicesRowGap * int(cards.size() - 1);
    }
    static void place(const QList<ZanthDashboardCard*>& cards, int x, int width) {
        int y = 0;
        for (ZanthDashboardCard* card : cards) {
            card->setGeometry(x, y, width, card->height());
            y += card->height() + kServicesRowGap;
        }
    }

    QList<ZanthDashboardCard*> m_left;
    QList<ZanthDashboardCard*> m_right;
};

class ServicesPage::Section : public QWidget {
public:
    // The tile maker is used only during construction and is not kept. The order of the make()
    // calls here decides both the colours and the order of ServicesPage::tiles().
    Section(KitContext& kit, const ServiceSection& section, TileMaker& tiles, QWidget* parent)
        : QWidget(parent) {
        setObjectName(section.name);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kServicesRowGap);
        for (const ServiceBlock& block : section.blocks) {
            switch (block.kind) {
            case ServiceBlock::Kind::columns: {
                // Column by column, so that Tab reads each column down before the next.
                QList<ZanthDashboardCard*> left;
                QList<ZanthDashboardCard*> right;
                for (const ServiceTile& t : block.left)
                    left << tiles.make(t, content);
                for (const ServiceTile& t : block.right)
                    right << tiles.make(t, content);
                column->addWidget(new ColumnsBlock(left, right, content));
                break;
            }
            case ServiceBlock::Kind::full:
                for (const ServiceTile& t : block.tiles)
                    column->addWidget(tiles.make(t, content));
                break;
            case ServiceBlock::Kind::row: {
                auto* row = new QHBoxLayout;
                row->setSpacing(kServicesColumnGap);
                // Equal stretch shares the width among the tiles; a row with a single tile spans
                // it all.
                for (const ServiceTile& t : block.tiles)
                    row->addWidget(tiles.make(t, content), 1);
                column->addLayout(row);
                break;
            }
            }
        }
        ServicesPageSectionWrapper::Settings frame;
        frame.title = section.title;
        frame.child = content;
        // The label is the section's, but no action: no section links to all.
        frame.linkLabel = QStringLiteral("Все");
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new ServicesPageSectionWrapper(kit, frame, this));
    }
};

// The context's kit must not be null, as it is dereferenced at once; medias may be null, and the
// page then has no player.
ServicesPage::ServicesPage(ServicesPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ServicesPage"));
    KitContext& kit = *m_context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Сервисы");
    bar.hideBackButton = true;
    messenger::ZanthPinnedMediaPlayer* player = nullptr;
    if (m_context.medias) {
        player = new messenger::ZanthPinnedMediaPlayer(kit, *m_context.medias);
        player->setObjectName(QStringLiteral("ZanthPinnedMediaPlayer"));
        player->setFixedHeight(messenger::ZanthPinnedMediaPlayer::kHeight);
        bar.bottom = player;
    }
    m_appBar = new ZanthAppBar(kit, bar, this);
    m_appBar->setObjectName(QStringLiteral("ServicesPageAppBar"));
    layout->addWidget(m_appBar);
    if (player) {
        messenger::MessengerMediasState* medias = m_context.medias;
        // The id passed in is ignored; the media state is asked instead. Visibility and height
        // change together, so the bar is 56 high when idle and grows by the player's kHeight while
        // something plays.
        bind(m_appBar, medias->bindablePlayingId(), [this, player, medias](const std::optional<QString>&) {
            const bool playing = medias->somethingIsPlaying();
            player->setVisible(playing);
            m_appBar->setFixedHeight(kAppBarHeight +
                                     (playing ? messenger::ZanthPinnedMediaPlayer::kHeight : 0));
        });
    } else {
        m_appBar->setFixedHeight(kAppBarHeight);
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ServicesPageSections"));
    // Makes the column follow the viewport's width, which is what leads ColumnsBlock to divide its
    // columns again on a resize.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    layout->addWidget(m_scroll, 1);
    buildSections();
    // The tiles take their colours when made: a new theme makes them anew.
    connect(&kit, &KitContext::themeChanged, this, [this] { buildSections(); });
}

// Needs m_scroll to exist, so the constructor calls it after creating the scroll area. A fresh
// TileMaker starts the colours from the first entry again, so a rebuild gives each tile the same
// place in the palette.
void ServicesPage::buildSections() {
    KitContext& kit = *m_context.kit;
    m_tiles.clear();
    auto* column = new QWidget(m_scroll);
    column->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 28, 24, 32);
    layout->setSpacing(kSectionGap);
    TileMaker tiles(kit, m_context.facts.vesk, m_context.open, m_context.openRoute);
    for (const ServiceSection& section : servicesSections(m_context.facts))
        layout->addWidget(new Section(kit, section, tiles, column));
    // Takes up spare height below the last section, so that a short page stays at the top.
    layout->addStretch(1);
    m_tiles = tiles.made();
    // The old column goes with setWidget.
    m_scroll->setWidget(column);
    // Has to follow setWidget(), which turns automatic background filling on for the widget it is
    // given.
    column->setAutoFillBackground(false);
    m_column = column;
}

// isHidden() concerns the section's own state, so hiding the page as a whole does not empty the
// list. The name prefix keeps out other direct children.
QStringList ServicesPage::shownSections() const {
    QStringList names;
    for (QWidget* child : m_column->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && child->objectName().startsWith(QLatin1String("ServicesPage__")))
            names << child->objectName();
    return names;
}

// The pointers hold until the next theme change, when the rebuild deletes these cards; fetch the
// list again after that.
QList<ZanthDashboardCard*> ServicesPage::tiles() const {
    return m_tiles;
}

} // namespace zanth::workspace
