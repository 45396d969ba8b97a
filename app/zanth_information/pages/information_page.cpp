/*
 * Lays out the information page as a scrolled column of sections: the company, the benefits, the
 * instructions and the regulations. All but the instructions are built once in the constructor;
 * showInstructions() replaces that one section whenever its list or its loading flag changes. It
 * goes back in at a position noted during construction, so the sections around it stay untouched.
 * Taps leave through the callbacks in the context, and each of these is checked when used, so an
 * unset one makes the tap do nothing.
 */
#include "information_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/services_page_section_wrapper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/information_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_information/models/norm_docs.h"
#include "zanth_information/stores/instructions_state.h"
#include "zanth_information/ui/document_sheet.h"
#include "zanth_information/ui/instruction_list_item.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::information {

namespace {

const QString kPictures = QStringLiteral("packages/zanth_common/assets/images/information/");
constexpr int kGap = 16;

// Makes a card of fixed height. The picture can be given in two ways: a file name with its share
// of the width, or a complete overflow setting, which wins if both are given. With neither, the
// card keeps the default overflow of its settings.
ZanthDashboardCard* card(KitContext& kit, const QString& title, Argb background, int height,
                         std::function<void()> onTap, const QString& picture = QString(), double share = 0,
                         bool centred = false, std::optional<ZanthDashboardCardOverflow> overflowGiven = {}) {
    ZanthDashboardCard::Settings s;
    s.title = title;
    s.titleColour = qcolor(kInformationStyle.cardTitle);
    s.titleAlignment = centred ? (Qt::AlignVCenter | Qt::AlignLeft) : (Qt::AlignTop | Qt::AlignLeft);
    s.padding = QMargins(16, 14, 16, 14);
    s.background = qcolor(background);
    s.cornerRadius = 16;
    s.semanticLabel = title;
    s.onTap = std::move(onTap);
    if (!picture.isEmpty()) {
        ZanthDashboardCardOverflow overflow;
        overflow.picture = kPictures + picture;
        overflow.widthFactor = share;
        s.overflow = overflow;
    }
    if (overflowGiven)
        s.overflow = overflowGiven;
    auto* view = new ZanthDashboardCard(kit, s);
    view->setFixedHeight(height);
    view->setObjectName(QStringLiteral("InformationCard-") + title);
    if (view->surface())
        view->surface()->setAccessibleName(title);
    return view;
}

// The equal stretch shares the width evenly: two parts in 344 get (344 - 16) / 2 = 164 each, and a
// single part gets it all. The top alignment keeps a lower part at its own height instead of
// stretching it to the tallest.
QWidget* row(std::initializer_list<QWidget*> parts) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    for (QWidget* part : parts)
        layout->addWidget(part, 1, Qt::AlignTop);
    return box;
}

QWidget* column(std::initializer_list<QWidget*> parts, int gap) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* part : parts)
        layout->addWidget(part);
    return box;
}

QWidget* section(KitContext& kit, const QString& title, QWidget* content, std::function<void()> onShowAll = {},
                 int spacing = ServicesPageSectionWrapper::kDefaultSpacing) {
    ServicesPageSectionWrapper::Settings s;
    s.title = title;
    s.child = content;
    s.onShowAll = std::move(onShowAll);
    s.spacing = spacing;
    return new ServicesPageSectionWrapper(kit, s);
}

// The instructions' placeholder: the three-card layout in grey.
class InstructionsSectionSkeleton : public SkeletonShapes {
public:
    // 156 is two low cards and the gap between them, 68 + 20 + 68, the height of the section with
    // three entries, so the page does not jump when those arrive.
    explicit InstructionsSectionSkeleton(KitContext& kit) : SkeletonShapes(kit) { setFixedHeight(156); }
    QList<Shape> shapes() const override {
        // At a width of 344 each half is 164 wide and the right one starts at 180. The second
        // block starts at 88, which is 68 + 20. These numbers have to follow the layout in
        // showInstructions().
        const double h = (width() - kGap) / 2.0;
        return {Shape{QRectF(0, 0, h, 68), 16, false}, Shape{QRectF(0, 88, h, 68), 16, false},
                Shape{QRectF(h + kGap, 0, h, 156), 16, false}};
    }
};

// One regulation's row, its picture and colour by its place.
QWidget* documentRow(KitContext& kit, int index, const NormDoc& doc, std::function<void()> onTap) {
    auto* row = new InstructionListItem(kit);
    // This is the list item's own show() with arguments, not the one from QWidget. The index must
    // be the row's place in the list.
    row->show(doc.title, index, false, std::move(onTap));
    return row;
}

} // namespace

// Looks for the lower-case stem at the start of the title or after whitespace or a hyphen, so
// "Оформить зарплатную карту" matches, while the stem in the middle of a word does not. The
// expression is static, so it is built once and shared by later calls.
bool InformationPage::namesSalaryCard(const QString& title) {
    static const QRegularExpression word(QStringLiteral("(^|[\\s-])зарплатн"));
    return word.match(title).hasMatch();
}

InformationPage::InformationPage(InformationPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("InformationPage"));
    KitContext& kit = *m_c.kit;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Информация");
    page->addWidget(new ZanthAppBar(kit, bar, this));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("InformationPage__scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    const double bottom = layout::defaultBottomPadding(1280, false);
    m_column->setContentsMargins(24, 28, 24, int(std::lround(bottom)));
    m_column->setSpacing(28);
    // Turns a route name into a tap handler. Only the pointer is captured and it is read at tap
    // time, so the name must be a string literal or live as long as the page.
    auto open = [this](const char* route) {
        return [this, route] {
            if (m_c.openRoute)
                m_c.openRoute(QString::fromLatin1(route));
        };
    };

    m_column->addWidget(section(
        kit, QStringLiteral("Информация о компании"),
        row({card(kit, QStringLiteral("Наша история развития"), kInformationStyle.history, 136, open("company_history"),
                  QStringLiteral("company.png"), 0.6),
             card(kit, QStringLiteral("Миссия и ценности"), kInformationStyle.mission, 136, open("company_mission"),
                  QStringLiteral("mission.png"), 0.5)})));

    // Asked once while the page is built; a later change of the answer does not alter the cards.
    // An unset function counts as no.
    const bool marketplace = m_c.isMarketPlaceUser && m_c.isMarketPlaceUser();
    QWidget* smallCards =
        column({card(kit, QStringLiteral("Предложения для сотрудников"), kInformationStyle.offers, 68,
                     open("promotional_rates")),
                card(kit, QStringLiteral("Материальная помощь"), kInformationStyle.aid, 68, open("material_aid_page"))},
               kGap);
    // Marketplace users get no insurance card, and the two small cards then take the full width of
    // the row.
    QWidget* benefitsRow =
        marketplace ? row({smallCards})
                    : row({card(kit, QStringLiteral("Личное страхование"), kInformationStyle.insurance, 156,
                                open("dms_and_insurance"), QStringLiteral("insurance.png"), 0.6),
                           smallCards});
    // The discounts' picture lies over the card's right part, 16 from its top and bottom.
    ZanthDashboardCardOverflow discountPicture;
    discountPicture.picture = kPictures + QStringLiteral("discount.png");
    discountPicture.alignment = Qt::AlignRight | Qt::AlignVCenter;
    discountPicture.rightInset = 32;
    // This is 36 / 68, about 0.53. The 68 has to stay equal to the height given to the card below.
    discountPicture.heightFactor = (68.0 - 32.0) / 68.0;
    ZanthDashboardCard* discounts = card(kit, QStringLiteral("Скидки и льготы"), kInformationStyle.discounts, 68,
                                         open("discounts_page"), QString(), 0, true, discountPicture);
    m_column->addWidget(section(kit, QStringLiteral("Льготы и программы для сотрудников"),
                                column({benefitsRow, discounts}, 20)));

    // Two sections are in the column by now, so this is 2. It must be read before the regulations
    // are added: a widget inserted at 2 later pushes them down and lands between the benefits and
    // the regulations.
    m_instructionsAt = m_column->count();
    QList<NormDoc> docs = mockNormDocs();
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(20);
    for (int i = 0; i < docs.size(); ++i) {
        // The tap handler captures this copy by value, because the list itself is gone once the
        // constructor returns.
        const NormDoc doc = docs[i];
        rowsLayout->addWidget(documentRow(kit, i, doc, [this, doc] {
            // The sheet is created without a parent, and only when there is a showSheet to hand it
            // to.
            if (m_c.showSheet)
                m_c.showSheet(new DocumentSheet(*m_c.kit, doc.title, doc.text));
        }));
    }
    m_column->addWidget(section(kit, QStringLiteral("Внутренняя нормативная документация"), rows));
    m_column->addStretch();
    scroll->setWidget(body);
    // Has to follow setWidget(), which turns the background fill of the body on.
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    page->addWidget(scroll, 1);

    // Comes last because showInstructions() needs the column and the noted position. Without an
    // instructions state nothing is bound and the page simply has no such section.
    if (MainInstructionsState* main = m_c.instructions ? m_c.instructions->mainInstructionState() : nullptr) {
        bind(this, main->bindableInstructions(), [this](const QList<CmsInstruction>&) { showInstructions(); });
        bind(this, main->bindableIsLoading(), [this](bool) { showInstructions(); });
    }
}

// Searches the section's descendants each time, so the pointers hold only until the next
// showInstructions() deletes those cards.
QList<ZanthDashboardCard*> InformationPage::instructionCards() const {
    return m_instructions ? m_instructions->findChildren<ZanthDashboardCard*>() : QList<ZanthDashboardCard*>();
}

// Called only from the bindings, which exist only when the state does; that is why the state is
// used here without a check.
void InformationPage::showInstructions() {
    MainInstructionsState* main = m_c.instructions->mainInstructionState();
    KitContext& kit = *m_c.kit;
    delete m_instructions;
    // The early return below can leave the page without a section, and instructionCards() tests
    // this pointer, so it must not keep the deleted address.
    m_instructions = nullptr;
    const QList<CmsInstruction> entries = main->instructions();
    const int n = int(entries.size());
    // An empty list removes the section only when loading is over; during loading the placeholder
    // stands in its place.
    if (!main->isLoading() && n == 0)
        return;
    // The captures by reference are fine for a helper used only within this call. The tap handler
    // inside lives on with the card, so it takes its own copy of the entry.
    auto entryCard = [&](int i, int height, bool centred) {
        const CmsInstruction entry = entries[i];
        const bool salary = namesSalaryCard(entry.title);
        return card(kit, entry.title, kInformationStyle.instruction[i % 3], height,
                    [this, entry] {
                        if (entry.isFirstSteps()) {
                            if (m_c.openRoute)
                                m_c.openRoute(QStringLiteral("employee_first_steps"));
                        } else if (m_c.openInstruction) {
                            m_c.openInstruction(entry);
                        }
                    },
                    salary ? QStringLiteral("card.png") : QString(), salary ? 0.6 : 0, centred);
    };
    QWidget* content = nullptr;
    // Loading wins over entries that are already there. One entry gets a low card across the full
    // width, two get high cards side by side. The last branch needs at least three, which holds
    // because zero has returned above; with five entries the first three get cards and the others
    // are left to the page behind the section's link.
    if (main->isLoading())
        content = new InstructionsSectionSkeleton(kit);
    else if (n == 1)
        content = entryCard(0, 68, true);
    else if (n == 2)
        content = row({entryCard(0, 156, false), entryCard(1, 156, false)});
    else
        content = row({column({entryCard(0, 68, false), entryCard(1, 68, false)}, 20), entryCard(2, 156, false)});
    m_instructions = section(
        kit, QStringLiteral("Инструкции"), content,
        [this] {
            if (m_c.openRoute)
                m_c.openRoute(QStringLiteral("instructions_page"));
        },
        !main->isLoading() && n == 1 ? 8 : ServicesPageSectionWrapper::kDefaultSpacing);
    m_instructions->setObjectName(QStringLiteral("InformationPage__instructions"));
    // The cast rests on section() creating a ServicesPageSectionWrapper, so the two must change
    // together.
    if (auto* link = static_cast<ServicesPageSectionWrapper*>(m_instructions)->link())
        link->setObjectName(QStringLiteral("InformationPage__allInstructions"));
    // The old section left the layout when it was deleted, so the noted position is still right on
    // every rebuild.
    m_column->insertWidget(m_instructionsAt, m_instructions);
}

} // namespace zanth::information
