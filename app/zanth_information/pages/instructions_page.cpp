#include "instructions_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_information/ui/instruction_list_item.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::information {

namespace {

constexpr int kRow = 68;
constexpr int kGap = 20;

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
    m_placeholders = skeletons(kit, 5, QStringLiteral("InstructionsPage__placeholders"));
    layout->addWidget(m_placeholders);

    m_model = std::make_unique<InstructionsModel>([](const CmsInstruction& i) { return qint64(i.id); });
    m_list = new VirtualList(this);
    m_list->setObjectName(QStringLiteral("InstructionsPage__list"));
    m_list->setAccessibleName(QStringLiteral("Инструкции"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setTopInset(28);
    m_list->setRowHeight(kRow + kGap);
    m_list->setModel(m_model.get());
    m_list->setWidgetRows(
        [&kit](QWidget* parent) {
            auto* holder = new QWidget(parent);
            auto* inner = new QVBoxLayout(holder);
            inner->setContentsMargins(24, 0, 24, kGap);
            inner->addWidget(new InstructionListItem(kit, holder));
            return holder;
        },
        [this](QWidget* widget, int row) {
            if (row >= m_model->rowCount())
                return;
            const CmsInstruction entry = m_model->item(row);
            widget->findChild<InstructionListItem*>()->show(entry.title, row,
                                                            entry.publishStatus == CmsPublishStatus::draft,
                                                            [this, row] { open(row); });
        });
    m_list->setKeyboardRows(true);
    connect(m_list, &VirtualList::rowActivated, this, [this](int row) { open(row); });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { askForMoreIfAtEnd(); });
    layout->addWidget(m_list, 1);
    m_more = skeletons(kit, 1, QStringLiteral("InstructionsPage__more"));
    layout->addWidget(m_more);
    m_model->follow(state.bindableInstructions());
    bind(this, state.bindableInstructions(), [this](const QList<CmsInstruction>& list) {
        // A page that brought entries moves the placeholder: in view still, it asks again.
        const bool grew = list.size() > m_shownCount;
        m_shownCount = list.size();
        showState();
        if (grew)
            QTimer::singleShot(0, this, [this] { askForMoreIfAtEnd(); });
    });
    bind(this, state.bindableIsLoading(), [this](bool) { showState(); });
    bind(this, state.bindableCanLoadMore(), [this](bool) { showState(); });
    // The first page is asked for when the page is built.
    QTimer::singleShot(0, this, [this] { askForMoreIfAtEnd(); });
}

InstructionsPage::~InstructionsPage() { m_list->setModel(nullptr); }

void InstructionsPage::showState() {
    InstructionsState& state = *m_c.instructions;
    const bool empty = state.instructions().isEmpty();
    m_placeholders->setVisible(empty && state.isLoading());
    m_list->setVisible(!empty);
    m_more->setVisible(!empty && state.canLoadMore());
}

void InstructionsPage::askForMoreIfAtEnd() {
    InstructionsState& state = *m_c.instructions;
    if (!state.canLoadMore() || state.isLoading())
        return;
    QScrollBar* bar = m_list->verticalScrollBar();
    if (bar->value() < bar->maximum() - 8)
        return;
    spawn(this, state.loadInstructions(), "InstructionsPage::loadInstructions");
}

void InstructionsPage::open(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    const CmsInstruction entry = m_model->item(row);
    if (entry.isFirstSteps()) {
        if (m_c.openRoute)
            m_c.openRoute(QStringLiteral("employee_first_steps"));
    } else if (m_c.openInstruction) {
        m_c.openInstruction(entry);
    }
}

} // namespace zanth::information
