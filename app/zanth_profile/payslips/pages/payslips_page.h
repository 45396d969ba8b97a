#pragma once

#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/ui/components/zanth_dropdown.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;
class QVBoxLayout;

namespace zanth {
class KitContext;
class ZanthDropdown;
} // namespace zanth

namespace zanth::profile {

class PayslipsStateLocal;

struct PayslipsPagesContext {
    KitContext* kit = nullptr;
    // The page's own store: started by the page, disposed and deleted with it.
    PayslipsStateLocal* state = nullptr;
    // The PDF viewer with the chosen month's payslip.
    std::function<void(Attachment attachment)> openPdf;
    // "Произошла ошибка" with the store's error; the page closes after it.
    std::function<QCoro::Task<void>(QString error, QString requestId)> showError;
    std::function<void()> close;
};

// The payslip of a month: placeholders while the months load, "Нет доступных расчетных листов"
// without any, else a note, the month picker and, once a month is chosen, its PDF tile.
class PayslipsPage : public QWidget {
    Q_OBJECT
public:
    explicit PayslipsPage(PayslipsPagesContext context, QWidget* parent = nullptr);
    ~PayslipsPage() override;

    enum class Shows { loading, empty, periods };
    Shows shows() const { return m_shows; }
    ZanthDropdown* dropdown() const { return m_dropdown; }
    // The chosen month's tile; null without a choice.
    QWidget* tile() const { return m_tile; }
    QWidget* hint() const { return m_hint; }

private:
    void refresh();
    void rebuildPeriods();
    void showErrorLater();

    PayslipsPagesContext m_context;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_periods = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<ZanthDropdown> m_dropdown;
    QPointer<QWidget> m_tile;
    QPointer<QWidget> m_hint;
    Shows m_shows = Shows::loading;
    bool m_errorPending = false;
};

} // namespace zanth::profile
