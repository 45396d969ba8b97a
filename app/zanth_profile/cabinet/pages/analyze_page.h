#pragma once

#include "cabinet_pages_context.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace zanth {
class IntervalDatePicker;
class PullToRefresh;
class VirtualList;
class ZanthIconButton;
class ZanthLinearDiagrams;
class ZanthSegmentedChart;
} // namespace zanth

namespace zanth::profile {

class BossAnalyzeStateLocal;
class BossUserDepartment;
class CabinetErrorDialogs;
class SubordinatesLoader;
class SubordinateTile;

// The manager's absence analytics: the date range pinned under the department, then, as one
// list, the head counts as a chart with the total, the list's header with the filter button and
// the absent employees page by page.
class AnalyzePage : public QWidget {
    Q_OBJECT
public:
    explicit AnalyzePage(CabinetPagesContext context, QWidget* parent = nullptr);
    ~AnalyzePage() override;

    // The date part: the title, the two dates and the hint.
    class DatePicker;
    // The chart of the counts with its header row, or its spinner.
    class Stats;
    // "Отсутствующие сотрудники" and the filter button.
    class SubordinatesHeader;
    // The list's rows: the chart, the header (or the loader), the employees, the extra row.
    class Rows;

    BossAnalyzeStateLocal& state() { return *m_state; }
    BossUserDepartment* department() const { return m_department; }
    IntervalDatePicker* datePicker() const;
    VirtualList* list() const { return m_list; }
    Rows* rows() const { return m_rows; }
    Stats* stats() const { return m_stats; }
    SubordinatesHeader* subordinatesHeader() const { return m_header; }
    SubordinatesLoader* loader() const { return m_loader; }
    PullToRefresh* pullToRefresh() const { return m_pull; }
    CabinetErrorDialogs* errors() const { return m_errors; }
    void openFilters();

    // "#,##0" in Russian: groups of three split by U+00A0.
    static QString totalText(std::int64_t count);

private:
    void updateLead();
    void maybeLoadMore();

    CabinetPagesContext m_context;
    BossAnalyzeStateLocal* m_state = nullptr;
    BossUserDepartment* m_department = nullptr;
    DatePicker* m_datePicker = nullptr;
    VirtualList* m_list = nullptr;
    Rows* m_rows = nullptr;
    Stats* m_stats = nullptr;
    SubordinatesHeader* m_header = nullptr;
    SubordinatesLoader* m_loader = nullptr;
    QWidget* m_leadHead = nullptr;
    PullToRefresh* m_pull = nullptr;
    CabinetErrorDialogs* m_errors = nullptr;
    bool m_listFailed = false;
    bool m_closing = false;
};

class AnalyzePage::DatePicker : public QWidget {
    Q_OBJECT
public:
    DatePicker(KitContext& kit, BossAnalyzeStateLocal& state, QWidget* parent);
    IntervalDatePicker* picker() const { return m_picker; }

private:
    IntervalDatePicker* m_picker = nullptr;
};

class AnalyzePage::Stats : public QWidget {
    Q_OBJECT
public:
    Stats(KitContext& kit, BossAnalyzeStateLocal& state, QWidget* parent);
    void rebuild();
    // Null unless that chart shows.
    ZanthSegmentedChart* segmented() const { return m_segmented; }
    ZanthLinearDiagrams* diagrams() const { return m_diagrams; }
    QWidget* spinner() const { return m_spinner; }
    // The total as written in the header row; empty while no chart shows.
    QString totalShown() const { return m_total; }

private:
    KitContext& m_kit;
    BossAnalyzeStateLocal& m_state;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_content;
    ZanthSegmentedChart* m_segmented = nullptr;
    ZanthLinearDiagrams* m_diagrams = nullptr;
    QWidget* m_spinner = nullptr;
    QString m_total;
};

class AnalyzePage::SubordinatesHeader : public QWidget {
    Q_OBJECT
public:
    SubordinatesHeader(KitContext& kit, std::function<void()> onFilters, QWidget* parent);
    void setEnabledFilters(bool enabled);
    ZanthIconButton* filtersButton() const { return m_button; }

private:
    ZanthIconButton* m_button = nullptr;
};

class AnalyzePage::Rows : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kLead = 2;
    Rows(QAbstractItemModel* users, QObject* parent);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void setTail(bool on);
    bool hasTail() const { return m_tail; }
    // The first two rows' contents changed.
    void leadChanged();
    int userCount() const;

private:
    QPointer<QAbstractItemModel> m_users;
    bool m_tail = false;
};

} // namespace zanth::profile
