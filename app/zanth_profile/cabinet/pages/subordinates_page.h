#pragma once

#include "cabinet_pages_context.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace zanth {
class FlatTextButton;
class NetworkState;
class PullToRefresh;
class VirtualList;
class ZanthChip;
} // namespace zanth

namespace zanth::profile {

class BossUserDepartment;
class FiltersButton;
class SubordinatesLoader;
class SubordinatesStateLocal;

// Shows a load's failure once in the error dialog, after the frame; the error is cleared when
// the dialog is asked for. A page's failed load is never read as an empty result.
class CabinetErrorDialogs : public QObject {
    Q_OBJECT
public:
    CabinetErrorDialogs(CabinetPagesContext::ShowError show, QObject* parent);
    void watch(NetworkState& network);
    bool isShowing() const { return m_showing; }

private:
    void showLater(QPointer<NetworkState> network);

    std::function<QCoro::Task<void>(QString, QString)> m_show;
    bool m_showing = false;
};

// The manager's team: the department, the filter bar and the applied values as chips over one row
// per employee; a row opens the employee's card.
class SubordinatesPage : public QWidget {
    Q_OBJECT
public:
    explicit SubordinatesPage(CabinetPagesContext context, QWidget* parent = nullptr);
    ~SubordinatesPage() override;

    SubordinatesStateLocal& state() { return *m_state; }
    BossUserDepartment* department() const { return m_department; }
    FiltersButton* filtersButton() const { return m_filtersButton; }
    FlatTextButton* clearButton() const { return m_clear; }
    QWidget* chipsBar() const { return m_chipsBar; }
    QList<ZanthChip*> chips() const;
    VirtualList* list() const { return m_list; }
    QWidget* skeletons() const { return m_skeletons; }
    SubordinatesLoader* loader() const { return m_loader; }
    QScrollArea* loaderArea() const { return m_loaderArea; }
    PullToRefresh* pullToRefresh() const { return m_pull; }
    CabinetErrorDialogs* errors() const { return m_errors; }
    // The filter cycle the button runs: the sheet, then the edited set applied.
    void openFilters();

private:
    void updateShows();
    void rebuildChips();

    CabinetPagesContext m_context;
    SubordinatesStateLocal* m_state = nullptr;
    BossUserDepartment* m_department = nullptr;
    FiltersButton* m_filtersButton = nullptr;
    FlatTextButton* m_clear = nullptr;
    QWidget* m_chipsBar = nullptr;
    QHBoxLayout* m_chipsRow = nullptr;
    QList<QPointer<ZanthChip>> m_chips;
    VirtualList* m_list = nullptr;
    QWidget* m_skeletons = nullptr;
    SubordinatesLoader* m_loader = nullptr;
    QScrollArea* m_loaderArea = nullptr;
    PullToRefresh* m_pull = nullptr;
    PullToRefresh* m_loaderPull = nullptr;
    CabinetErrorDialogs* m_errors = nullptr;
    QPointer<QObject> m_watchedFilters;
    bool m_listFailed = false;
    bool m_closing = false;
};

} // namespace zanth::profile
