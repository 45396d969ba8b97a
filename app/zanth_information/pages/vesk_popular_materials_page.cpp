/*
 * Builds a fixed page of link cards from a table, with no loading and no state that changes later.
 * One loop joins each table row with its colours and its address into a card; the cards are then
 * placed by index, four in two columns and the fifth across the full width below. The order of the
 * table therefore decides colours, layout and the order of cards() together. Addresses are copied
 * into the tap handlers, while the kit is held by reference and must outlive the cards.
 */
#include "vesk_popular_materials_page.h"

#include "zanth_common/ui/components/services_page_section_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/information_styles.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::information {

namespace {

const QString kPictures = QStringLiteral("packages/zanth_common/assets/images/services/vesk/");
constexpr int kColumnGap = 16;
constexpr int kRowGap = 20;

// What differs between the cards: the texts, the picture's height factor, the card's fixed height,
// and a member pointer that picks the address out of the links given to the page.
struct Material {
    const char* title;
    const char* picture;
    double share;
    int height;
    QString VeskPopularMaterials::*link;
};

// Rows 0 and 1 form the left column, 2 and 3 the right, 4 the wide card. The heights are balanced:
// 120 + 20 + 150 on the left and 150 + 20 + 120 on the right both make 290, so a changed height in
// one column needs its match in the other.
const Material kMaterials[] = {
    {"Карта университета", "vesk_university_map.png", 0.55, 120, &VeskPopularMaterials::universityMap},
    {"Кампусы и режим работы", "vesk_campuses.png", 0.53, 150, &VeskPopularMaterials::campuses},
    {"Памятка первокурсника", "vesk_freshman_memo.png", 0.53, 150, &VeskPopularMaterials::freshmanMemo},
    {"Контакты администрации", "vesk_admin_contacts.png", 0.48, 120, &VeskPopularMaterials::adminContacts},
    {"Об учебном заведении", "vesk_university.png", 1.0, 80, &VeskPopularMaterials::university},
};

// The box takes both cards over through its layout; the stretch at the end keeps them at the top
// if the box is taller than they are.
QWidget* column(QWidget* top, QWidget* bottom) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kRowGap);
    layout->addWidget(top);
    layout->addWidget(bottom);
    layout->addStretch();
    return box;
}

} // namespace

VeskPopularMaterialsPage::VeskPopularMaterialsPage(KitContext& kit, VeskPopularMaterials links, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("VeskPopularMaterialsPage"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Популярные материалы");
    page->addWidget(new ZanthAppBar(kit, bar, this));

    for (std::size_t i = 0; i < std::size(kMaterials); ++i) {
        const Material& m = kMaterials[i];
        // The style's colours are matched by position, so both colour arrays need an entry for
        // every row of the table.
        const Argb from = kInformationStyle.materialFrom[i];
        const Argb to = kInformationStyle.materialTo[i];
        const QString title = QString::fromUtf8(m.title);
        // Copied out here, because the links parameter is gone once the constructor returns and
        // the tap comes later.
        const QString address = links.*m.link;
        // True for index 4 of the five: the wide, low card centres its title vertically, the
        // others keep it at the top.
        const bool last = i + 1 == std::size(kMaterials);
        ZanthDashboardCard::Settings s;
        s.title = title;
        s.titleColour = qcolor(kInformationStyle.cardTitle);
        s.titleAlignment = last ? (Qt::AlignVCenter | Qt::AlignLeft) : (Qt::AlignTop | Qt::AlignLeft);
        s.padding = QMargins(12, 16, 12, 12);
        // Equal ends mean a plain fill, with no gradient set.
        if (from == to)
            s.background = qcolor(from);
        else
            s.gradient = Gradient::horizontal(qcolor(from), qcolor(to));
        s.cornerRadius = 20;
        s.semanticLabel = title;
        ZanthDashboardCardOverflow picture;
        picture.picture = kPictures + QLatin1String(m.picture);
        picture.heightFactor = m.share;
        s.overflow = picture;
        // Each tap opens the address again; a failure is reported where every link's is.
        s.onTap = [&kit, address] { kit_hooks::launchUrl(kit, address); };
        auto* card = new ZanthDashboardCard(kit, s);
        card->setFixedHeight(m.height);
        card->setObjectName(QStringLiteral("VeskPopularMaterial-") + title);
        // The accessible name goes on the card's surface, which may be null.
        if (card->surface())
            card->surface()->setAccessibleName(title);
        m_cards.append(card);
    }

    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kColumnGap);
    // Equal stretch factors share the width evenly between the columns, and the top alignment
    // keeps them level.
    row->addWidget(column(m_cards[0], m_cards[1]), 1, Qt::AlignTop);
    row->addWidget(column(m_cards[2], m_cards[3]), 1, Qt::AlignTop);
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kRowGap);
    stack->addWidget(columns);
    stack->addWidget(m_cards[4]);

    ServicesPageSectionWrapper::Settings section;
    section.title = QStringLiteral("Основные");
    section.child = content;
    auto* wrapper = new ServicesPageSectionWrapper(kit, section);
    wrapper->setObjectName(QStringLiteral("VeskPopularMaterialsPage__universityInformation"));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("VeskPopularMaterialsPage__scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    // Rounded to the nearest whole pixel, since margins are integers and a bare cast would cut the
    // fraction off.
    bodyLayout->setContentsMargins(24, 28, 24, int(std::lround(layout::defaultBottomPadding(1280, false))));
    bodyLayout->addWidget(wrapper);
    bodyLayout->addStretch();
    scroll->setWidget(body);
    // Must follow setWidget(), which switches the widget's background filling on. With it off here
    // and on the viewport, the page's own background shows through.
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    page->addWidget(scroll, 1);
}

} // namespace zanth::information
