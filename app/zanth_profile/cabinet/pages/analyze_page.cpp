/*
 * Builds a page with absence statistics for a date range above a list of absent employees that
 * loads page by page. The store m_state holds the range, counts, users and network flags; its
 * bindings call Stats::rebuild and updateLead, which set what the widgets show. Rows places the
 * users behind two lead rows and before an optional tail, and VirtualList fills a RowHost for each
 * row it builds. The lead rows borrow widgets the page creates once. Building the tail leads to
 * maybeLoadMore, whose new users arrive through the model. On destruction the widgets go before
 * the store.
 */
#include "analyze_page.h"

#include "subordinates_page.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/charts/zanth_linear_diagrams.h"
#include "zanth_common/ui/components/charts/zanth_segmented_chart.h"
#include "zanth_common/ui/components/interval_date_picker.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/cabinet_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_profile/cabinet/stores/boss_analyze_state_local.h"
#include "zanth_profile/cabinet/ui/cabinet_widgets.h"
#include "zanth_profile/cabinet/ui/subordinates_filters.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

constexpr char32_t kFiltersGlyph = 0xE875;
// Up to five entries are drawn as a segmented chart, six or more as linear diagrams.
constexpr int kMaxSegments = 5;

// One row of the list: the shared chart or header, or a row of its own (an employee, the extra
// skeleton). The list reuses it for any row as it scrolls.
class RowHost : public QWidget {
public:
    RowHost(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }

    void showShared(QWidget* shared) {
        if (shared->parentWidget() != this)
            shared->setParent(this);
        show(shared);
    }
    // The tile is created on first use and kept, so a host that is reused for another employee
    // only gets new content.
    SubordinateTile* showTile() {
        if (!m_tile)
            m_tile = new SubordinateTile(m_kit, SubordinateTile::Kind::absence, this);
        show(m_tile);
        return m_tile;
    }
    void showSkeleton() {
        if (!m_skeleton) {
            ZanthSkeletonCards::Settings card;
            card.count = 1;
            card.cardHeight = 72;
            card.radius = 16;
            card.spacingAfterLast = false;
            auto* skeleton = new ZanthSkeletonCards(m_kit, card, this);
            skeleton->setObjectName(QStringLiteral("AnalyzeMoreSkeleton"));
            skeleton->setAccessibleName(QStringLiteral("Загрузка"));
            skeleton->setContentsMargins(24, 8, 24, 8);
            m_skeleton = skeleton;
        }
        show(m_skeleton);
    }

private:
    void show(QWidget* widget) {
        if (m_current == widget && widget->parentWidget() == this)
            return;
        // A shared widget this row no longer shows hides until the row it belongs to is built again.
        if (m_current && m_current->parentWidget() == this) {
            m_layout->removeWidget(m_current);
            m_current->hide();
        }
        m_current = widget;
        m_layout->addWidget(widget);
        widget->show();
        updateGeometry();
    }

    KitContext& m_kit;
    QVBoxLayout* m_layout = nullptr;
    // A shared widget can be moved to another host and deleted there; the QPointer then reads as
    // null, where a raw pointer would dangle.
    QPointer<QWidget> m_current;
    SubordinateTile* m_tile = nullptr;
    QWidget* m_skeleton = nullptr;
};

} // namespace

QString AnalyzePage::totalText(std::int64_t count) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(qlonglong(count));
}

// Mirrors the user model with each row shifted by kLead: with two lead rows, users 3 to 5 inserted
// become rows 5 to 7. The begin calls are tied to the signals sent before a change and the end
// calls to those sent after it, because rowCount reads the user model live and must change between
// the two.
AnalyzePage::Rows::Rows(QAbstractItemModel* users, QObject* parent) : QAbstractListModel(parent), m_users(users) {
    connect(users, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first + kLead, last + kLead); });
    connect(users, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(users, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first + kLead, last + kLead); });
    connect(users, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(users, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                // A move destination is the row the block lands in front of, in both the signal
                // and beginMoveRows, so it takes the same shift.
                beginMoveRows({}, first + kLead, last + kLead, {}, to + kLead);
            });
    connect(users, &QAbstractItemModel::rowsMoved, this, [this] { endMoveRows(); });
    connect(users, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(users, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(users, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        // The roles are not passed on, so the change counts as one of every role.
        emit dataChanged(index(from.row() + kLead), index(to.row() + kLead));
    });
}

int AnalyzePage::Rows::userCount() const {
    return m_users ? m_users->rowCount() : 0;
}

int AnalyzePage::Rows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kLead + userCount() + (m_tail ? 1 : 0);
}

// Only user rows have text. With two lead rows and three users, rows 2 to 4 answer, while the lead
// rows, a tail at row 5 and roles other than DisplayRole give an empty value.
QVariant AnalyzePage::Rows::data(const QModelIndex& index, int role) const {
    const int row = index.row() - kLead;
    if (role != Qt::DisplayRole || row < 0 || row >= userCount() || !m_users)
        return {};
    return m_users->data(m_users->index(row, 0), role);
}

void AnalyzePage::Rows::setTail(bool on) {
    if (on == m_tail)
        return;
    // The tail sits right after the last user, and the flag flips between the begin and end calls
    // so that rowCount agrees with the announced change. A repeated value has already returned
    // above, since a second insertion would announce a row that never appears.
    const int at = kLead + userCount();
    if (on) {
        beginInsertRows({}, at, at);
        m_tail = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, at, at);
        m_tail = false;
        endRemoveRows();
    }
}

void AnalyzePage::Rows::leadChanged() {
    emit dataChanged(index(0), index(kLead - 1));
}

AnalyzePage::DatePicker::DatePicker(KitContext& kit, BossAnalyzeStateLocal& state, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AnalyzePageDatePicker"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 8);
    layout->setSpacing(8);
    layout->addWidget(themedText(kit, QStringLiteral("Период отсутствия"),
                                 [](const ZanthTheme& t) { return t.text(TextRole::titleLarge); }, this));
    m_picker = new IntervalDatePicker(kit, state.range(), {}, this);
    m_picker->setObjectName(QStringLiteral("AnalyzeIntervalDatePicker"));
    m_picker->startInput()->setObjectName(QStringLiteral("AnalyzeStartDate"));
    m_picker->endInput()->setObjectName(QStringLiteral("AnalyzeEndDate"));
    layout->addWidget(m_picker);
    auto* hint = themedText(kit, QStringLiteral("Для просмотра периодов отсутствия сотрудников выберите нужные даты"),
                            [](const ZanthTheme& t) { return t.text(TextRole::bodySmall); }, this);
    layout->addWidget(hint);
    followTheme(kit, this, [this](const ZanthTheme& theme) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, qcolor(theme.app().colorScheme.background));
        setPalette(palette);
    });
}

AnalyzePage::Stats::Stats(KitContext& kit, BossAnalyzeStateLocal& state, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state) {
    setObjectName(QStringLiteral("AnalyzePageStats"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(24, 8, 24, 8);
}

// Throws the whole content away and builds one of three states: a spinner while the counts load,
// nothing when there are no users and the range is invalid, or the total with a chart. Whether the
// block itself is visible is up to updateLead.
void AnalyzePage::Stats::rebuild() {
    delete m_content.data();
    // These pointed into the deleted content, and the early returns below would leave them
    // dangling.
    m_segmented = nullptr;
    m_diagrams = nullptr;
    m_spinner = nullptr;
    m_total.clear();
    auto* content = new QWidget(this);
    m_content = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(content);
    if (m_state.statsNetwork().isLoading()) {
        m_spinner = new ZanthCircularProgressIndicator(m_kit, {}, content);
        column->addWidget(m_spinner, 0, Qt::AlignCenter);
        return;
    }
    if (m_state.subordinates().rowCount() == 0 && !m_state.isRangeValid())
        return;
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(themedText(m_kit, QStringLiteral("Всего сотрудников"),
                                    [](const ZanthTheme& t) { return t.text(TextRole::titleMedium); }, header),
                         1);
    m_total = totalText(m_state.stats().staffCount);
    auto* total = themedText(m_kit, m_total, [](const ZanthTheme& t) {
        return t.text(TextRole::titleMedium).withColour(qcolor(t.colors().accentText));
    }, header);
    total->setObjectName(QStringLiteral("AnalyzeTotal"));
    headerRow->addWidget(total);
    const ZanthTheme* theme = &m_kit.theme();
    ChartColour colour = [theme](const QString& label) -> std::optional<QColor> {
        // Chart entries carry just a label, so the status is recovered from its display text and
        // its numeric value indexes the colour table; the enumerators and that table have to keep
        // the same order. A label without a status gets no colour from here.
        const auto status = absenceStatusOfText(label);
        if (!status)
            return std::nullopt;
        return qcolor(theme->pick(kCabinetStyle.absence[static_cast<int>(*status)]));
    };
    BossAnalyzeStateLocal* state = &m_state;
    // A tap only flips the flag in the store. The page's binding on that flag calls rebuild, and
    // the new chart takes its expanded state from the store, so the state survives the rebuild.
    const auto toggle = [state] { state->togglePieChart(); };
    ChartData data;
    for (const auto& entry : m_state.positiveStats())
        data.append(entry);
    if (data.size() <= kMaxSegments) {
        ZanthSegmentedChart::Settings chart{m_state.isPieChartExpanded(), toggle, data, header, colour};
        m_segmented = new ZanthSegmentedChart(m_kit, std::move(chart), content);
        m_segmented->setObjectName(QStringLiteral("AnalyzeSegmentedChart"));
        m_segmented->ring()->finishGrowth();
        column->addWidget(m_segmented);
    } else {
        ZanthLinearDiagrams::Settings chart{m_state.isPieChartExpanded(), toggle, data, header, colour};
        m_diagrams = new ZanthLinearDiagrams(m_kit, std::move(chart), content);
        m_diagrams->setObjectName(QStringLiteral("AnalyzeLinearDiagrams"));
        column->addWidget(m_diagrams);
    }
}

AnalyzePage::SubordinatesHeader::SubordinatesHeader(KitContext& kit, std::function<void()> onFilters, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AnalyzeSubordinatesHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 8, 16, 0);
    row->addWidget(themedText(kit, QStringLiteral("Отсутствующие сотрудники"),
                              [](const ZanthTheme& t) { return t.text(TextRole::titleLarge); }, this),
                   1);
    ZanthIconButton::Settings button;
    button.icon = kFiltersGlyph;
    button.iconSize = 24;
    button.size = 40;
    button.onTap = std::move(onFilters);
    button.semanticLabel = QStringLiteral("Фильтры");
    button.tooltip = QStringLiteral("Фильтры");
    m_button = new ZanthIconButton(kit, button, this);
    m_button->setObjectName(QStringLiteral("AnalyzeFiltersButton"));
    row->addWidget(m_button);
}

void AnalyzePage::SubordinatesHeader::setEnabledFilters(bool enabled) {
    m_button->setEnabled(enabled);
}

AnalyzePage::AnalyzePage(CabinetPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("AnalyzePage"));
    KitContext& kit = *m_context.kit;
    m_state = new BossAnalyzeStateLocal(m_context.repository, this);
    spawn(m_state, m_state->initialize(), "BossAnalyzeStateLocal::initialize");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Аналитические панели");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    m_department = new BossUserDepartment(kit, m_context.departmentName ? m_context.departmentName() : QString(), this);
    layout->addWidget(m_department);
    m_datePicker = new DatePicker(kit, *m_state, this);
    layout->addWidget(m_datePicker);

    m_stats = new Stats(kit, *m_state, this);
    m_header = new SubordinatesHeader(kit, [this] { openFilters(); }, this);
    m_loader = new SubordinatesLoader(kit, 0.5, this);
    m_leadHead = new QWidget(this);
    auto* headLayout = new QVBoxLayout(m_leadHead);
    headLayout->setContentsMargins(0, 0, 0, 0);
    headLayout->addWidget(m_header);
    headLayout->addWidget(m_loader);

    ListModel<ZanthUser, QString>& users = m_state->subordinates();
    users.setDisplay([](const ZanthUser& user) {
        // Empty parts are removed before joining, so a user without a position gives the name and
        // tag with no leading comma. Trimming turns a tag of spaces into an empty part as well.
        QStringList parts{SubordinateTile::positionText(user), user.fullName(),
                          SubordinateTile::tagTextOf(user, SubordinateTile::Kind::absence).trimmed()};
        parts.removeAll(QString());
        return QVariant(parts.join(QStringLiteral(", ")));
    });
    m_rows = new Rows(&users, this);
    m_list = new VirtualList(this);
    m_list->setObjectName(QStringLiteral("AnalyzeList"));
    m_list->setAccessibleName(QStringLiteral("Отсутствующие сотрудники"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setModel(m_rows);
    m_list->setWidgetRows([&kit](QWidget* parent) { return new RowHost(kit, parent); },
                          [this, &users](QWidget* widget, int row) {
                              auto* host = static_cast<RowHost*>(widget);
                              if (row == 0) {
                                  host->showShared(m_stats);
                                  return;
                              }
                              if (row == 1) {
                                  host->showShared(m_leadHead);
                                  return;
                              }
                              const int index = row - Rows::kLead;
                              if (index >= users.rowCount()) {
                                  host->showSkeleton();
                                  // Loading can insert rows, so it waits for the event loop
                                  // instead of changing the model while the list is building this
                                  // row. By then the row can also be found in builtRows. With the
                                  // page as context, the call is dropped if the page is gone.
                                  QTimer::singleShot(0, this, [this] { maybeLoadMore(); });
                                  return;
                              }
                              host->showTile()->showRow(users.item(index), m_context.openEmployee);
                          });
    m_list->setKeyboardRows(true);
    connect(m_list, &VirtualList::rowActivated, this, [this, &users](int row) {
        // Lead rows give a negative index and the tail one past the last user, so neither opens
        // anything. An employee without a upn is passed on as an empty string.
        const int index = row - Rows::kLead;
        if (index >= 0 && index < users.rowCount() && m_context.openEmployee)
            m_context.openEmployee(users.item(index).upn.value_or(QString()));
    });
    layout->addWidget(m_list, 1);
    m_department->follow(m_list);
    QPointer<BossAnalyzeStateLocal> store(m_state);
    m_pull = new PullToRefresh(m_list, [store]() -> QCoro::Task<void> {
        if (store)
            store->refresh();
        co_return;
    }, qcolor(kit.theme().colors().brandGreen));

    m_errors = new CabinetErrorDialogs(m_context.showError, this);
    m_errors->watch(m_state->listNetwork());
    m_errors->watch(m_state->statsNetwork());
    m_errors->watch(m_state->filtersNetwork());
    bind(this, m_state->listNetwork().bindableIsLoading(), [this](bool loading) {
        // A new load clears the earlier failure. After a load the tail may still be built without
        // its builder running again, as when a short page leaves it in view, so the next page is
        // asked for from here too.
        if (loading)
            m_listFailed = false;
        updateLead();
        if (!loading)
            QTimer::singleShot(0, this, [this] { maybeLoadMore(); });
    });
    bind(this, m_state->listNetwork().bindableHasNetworkError(), [this](bool failed) {
        // Only true is recorded: when the error flag drops back, the loader stays blank instead of
        // claiming that there are no employees, until the next load starts.
        if (failed)
            m_listFailed = true;
        updateLead();
    });
    bindAll(this,
            {m_state->statsNetwork().bindableIsLoading(), m_state->bindableStats(),
             m_state->bindableIsPieChartExpanded()},
            [this] {
                if (m_closing)
                    return;
                m_stats->rebuild();
                m_rows->leadChanged();
            });
    bindAll(this, {m_state->bindableIsLoading(), m_state->bindableIsCanLoadMore(), m_state->range().bindableIsValid(),
                   m_state->filtersNetwork().bindableIsLoading()},
            [this] { updateLead(); });
    // Rows connected to the same signals in its constructor, and slots run in connection order, so
    // its endInsertRows or endRemoveRows has finished before updateLead may add or remove the
    // tail. Connecting earlier would nest one change inside another.
    connect(&users, &QAbstractItemModel::rowsInserted, this, [this] { updateLead(); });
    connect(&users, &QAbstractItemModel::rowsRemoved, this, [this] { updateLead(); });
    // The store was started before the bindings existed, so this brings the widgets in line with
    // its current state without waiting for a change.
    m_stats->rebuild();
    updateLead();
}

AnalyzePage::~AnalyzePage() {
    // The widgets hold on to the store's lists and range: they go first, the store after them,
    // and nothing the store still says reaches the page meanwhile.
    m_closing = true;
    // Only direct children are deleted, since each takes its own descendants along. The store and
    // the row model are not widgets and so remain past this line.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    spawn(m_state, m_state->dispose(), "BossAnalyzeStateLocal::dispose");
}

IntervalDatePicker* AnalyzePage::datePicker() const {
    return m_datePicker->picker();
}

void AnalyzePage::openFilters() {
    if (m_state->filtersNetwork().isLoading() || !m_state->isRangeValid() || !m_context.showSheet)
        return;
    runFilterCycle(this, *m_context.kit, *m_state, m_context.showSheet);
}

void AnalyzePage::updateLead() {
    if (m_closing)
        return;
    // With no users and a valid range, the loader is visible and the filter header hidden; with no
    // users and an invalid range, both are hidden along with the statistics. Once users exist, the
    // header replaces the loader.
    const bool any = m_state->subordinates().rowCount() > 0;
    const bool valid = m_state->isRangeValid();
    m_stats->setVisible(!m_state->isLoading() && (any || valid));
    m_header->setVisible(any);
    m_header->setEnabledFilters(!m_state->filtersNetwork().isLoading() && valid);
    m_loader->setVisible(!any && valid);
    // Loading wins over a past failure, and the empty state is shown only when neither applies.
    m_loader->setShows(m_state->isLoading() ? SubordinatesLoader::Shows::loading
                       : m_listFailed       ? SubordinatesLoader::Shows::blank
                                            : SubordinatesLoader::Shows::empty);
    // The tail needs at least one user: before that, the loader already stands for the loading
    // state.
    m_rows->setTail(any && m_state->isCanLoadMore());
    m_rows->leadChanged();
}

void AnalyzePage::maybeLoadMore() {
    if (m_closing)
        return;
    // Several timers can be queued for the same tail, so a load already running ends the later
    // ones here.
    if (!m_rows->hasTail() || m_state->listNetwork().isLoading() || !m_state->isCanLoadMore())
        return;
    // The next page is fetched only while the tail is among the built rows. With two lead rows and
    // 20 users rowCount is 23, so the tail is row 22.
    const std::vector<int> built = m_list->builtRows();
    if (std::find(built.begin(), built.end(), m_rows->rowCount() - 1) == built.end())
        return;
    spawn(m_state, m_state->loadSubordinates(), "AnalyzePage: next page");
}

} // namespace zanth::profile
