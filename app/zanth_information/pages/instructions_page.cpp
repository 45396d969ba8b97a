/*
 * Fills a virtual list from the shared instructions state and passes taps on to the context's
 * callbacks. The paged list asks for pages through loadMore(), the state's instructions flow into
 * the model that feeds the rows, and the loading, end and error values flow back as the paged
 * list's status. Pointer taps and keyboard activation both end in open(). The context's kit and
 * instructions must not be null.
 */
#include "instructions_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_paged_list.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_information/ui/instruction_list_item.h"

#include <QVBoxLayout>

namespace zanth::information {

namespace {

// An item is 68 high with a gap of 20 below it, so a list row takes 88.
constexpr int kRow = 68;
constexpr int kGap = 20;

// Serves both the first load, with five cards, and the loading row, with one. Several cards get 28
// above and below like a page of their own; a single one gets 0 above and 12 below, which is why
// the loading row's height is set to 68 + 12 = 80.
QWidget* skeletons(KitContext& kit, int count, const QString& name) {
    ZanthSkeletonCards::Settings s;
    s.count = count;
    s.cardHeight = kRow;
    s.radius = 16;
    s.spacingAfterLast = false;
    auto* view = new ZanthSkeletonCards(kit, s);
    view->setObjectName(name);
    view->setAccessibleName(QStringLiteral("Загрузка"));
    view->setContentsMargins(24, count > 1 ? 28 : 0, 24, count > 1 ? 28 : 12);
    return view;
}

} // namespace

InstructionsPage::InstructionsPage(InformationPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("InstructionsPage"));
    KitContext& kit = *m_c.kit;
    InstructionsState& state = *m_c.instructions;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Инструкции");
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    ZanthPagedList::Settings paging;
    paging.placeholders = skeletons(kit, 5, QStringLiteral("InstructionsPage__placeholders"));
    paging.loadingRow = skeletons(kit, 1, QStringLiteral("InstructionsPage__more"));
    paging.loadingRowHeight = kRow + 12;
    paging.loadMore = [this] { loadMore(); };
    m_paged = new ZanthPagedList(kit, paging, this);
    m_placeholders = m_paged->placeholders();
    m_more = m_paged->loadingRow();
    layout->addWidget(m_paged, 1);

    // Entries are told apart by their id, not by their position.
    m_model = std::make_unique<InstructionsModel>([](const CmsInstruction& i) { return qint64(i.id); });
    m_list = m_paged->list();
    m_list->setObjectName(QStringLiteral("InstructionsPage__list"));
    m_list->setAccessibleName(QStringLiteral("Инструкции"));
    m_list->setTopInset(28);
    m_list->setRowHeight(kRow + kGap);
    m_list->setModel(m_model.get());
    // The first function makes an empty row and the second fills it for a given index. The gap is
    // the holder's bottom margin, which leaves 68 of the 88 for the item.
    m_list->setWidgetRows(
        [&kit](QWidget* parent) {
            auto* holder = new QWidget(parent);
            auto* inner = new QVBoxLayout(holder);
            inner->setContentsMargins(24, 0, 24, kGap);
            inner->addWidget(new InstructionListItem(kit, holder));
            return holder;
        },
        [this](QWidget* widget, int row) {
            // A row the model no longer has is left as it is instead of reading past the end.
            if (row >= m_model->rowCount())
                return;
            const CmsInstruction entry = m_model->item(row);
            // The tap handler is set anew with each fill, so it carries the index the widget shows
            // now.
            widget->findChild<InstructionListItem*>()->show(entry.title, row,
                                                            entry.publishStatus == CmsPublishStatus::draft,
                                                            [this, row] { open(row); });
        });
    m_list->setKeyboardRows(true);
    connect(m_list, &VirtualList::rowActivated, this, [this](int row) { open(row); });
    m_model->follow(state.bindableInstructions());
    // Any of the three changing sends all three, read afresh from the state, so the status is not
    // pieced together from older values.
    bindAll(this, {state.bindableIsLoading(), state.bindableCanLoadMore(), state.bindableError()}, [this] {
        InstructionsState& now = *m_c.instructions;
        m_paged->setStatus({now.isLoading(), now.canLoadMore(), now.error()});
    });
    // A list without its first-steps entry has no end row to ask with: its first page is asked for
    // when the page is built.
    if (state.instructions().isEmpty())
        loadMore();
}

// The model is a member and goes before QWidget's destructor deletes the child list, so the list
// must let go of it first.
InstructionsPage::~InstructionsPage() { m_list->setModel(nullptr); }

// A request made while a page is loading is dropped, so the first call from the constructor and
// the list's own cannot overlap.
void InstructionsPage::loadMore() {
    InstructionsState& state = *m_c.instructions;
    if (state.isLoading())
        return;
    spawn(this, state.loadInstructions(), "InstructionsPage::loadInstructions");
}

void InstructionsPage::open(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Held by value, so the entry stays valid even if the callback changes the list.
    const CmsInstruction entry = m_model->item(row);
    // The first-steps entry is a route of its own, not a text to read. Either callback may be
    // empty, and the tap then does nothing.
    if (entry.isFirstSteps()) {
        if (m_c.openRoute)
            m_c.openRoute(QStringLiteral("employee_first_steps"));
    } else if (m_c.openInstruction) {
        m_c.openInstruction(entry);
    }
}

} // namespace zanth::information
