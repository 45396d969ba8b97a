#pragma once

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_dms_and_insurance/models/dms_models.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {
class ZanthActionButton;
class ZanthDatePicker;
class ZanthDropdown;
class ZanthExpandedTileWidget;
class ZanthModals;
} // namespace zanth

namespace zanth::dms {

class DmsCalculateState;
class DmsCalcCostBottomButton;

// A dropdown option of one programme: labelled by its name, equal to another by the label.
struct DmsProgramDropdownOption : ZanthDropdownOption {
    DmsProgram program;
    static DmsProgramDropdownOption of(const DmsProgram& program);
};

// The surcharge calculator: a dearer programme and a start month give the surcharge for the move,
// each result kept in the history while the medical policy page stays open.
class DmsCalcCostPage : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        DmsState* policy = nullptr; // the registered policy store; outlives the page
        DmsRepositoryLookup repository;
        std::function<ZanthModals*()> modals;
        // Leaves the calculator (the programme error's cross).
        std::function<void()> leave;
    };

    static constexpr int kSheetWheelHeight = 200;
    static constexpr int kSheetButtonsHeight = 70;
    static constexpr int kHistoryFadeMs = 600;

    DmsCalcCostPage(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~DmsCalcCostPage() override;

    DmsCalculateState* calculateState() const { return m_calculate; }
    DmsProgramsState* programsState() const { return m_programs; }
    ZanthDropdown* programDropdown() const { return m_dropdown; }
    ZanthDatePicker* dateField() const { return m_dateField; }
    ZanthActionButton* calculateButton() const;
    // Null while the history is empty.
    ZanthExpandedTileWidget* historyTile() const { return m_historyTile; }
    QWidget* endDateBox() const { return m_endDate; }
    QWidget* loadingVeil() const { return m_veil; }
    // The texts shown, in reading order.
    QStringList texts() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<std::optional<QDateTime>> showMonthSheet();
    void fillEndDate();
    void fillDropdown();
    void fillHistory();
    void showLoading(bool loading);

    KitContext& m_kit;
    Settings m_settings;
    DmsCalculateState* m_calculate = nullptr;
    DmsProgramsState* m_programs = nullptr;
    QWidget* m_endDate = nullptr;
    QWidget* m_endDateSlot = nullptr;
    QWidget* m_dropdownSlot = nullptr;
    ZanthDropdown* m_dropdown = nullptr;
    ZanthDatePicker* m_dateField = nullptr;
    QWidget* m_historySlot = nullptr;
    ZanthExpandedTileWidget* m_historyTile = nullptr;
    QWidget* m_historyEntries = nullptr;
    bool m_historyExpanded = false;
    DmsCalcCostBottomButton* m_bottom = nullptr;
    QWidget* m_veil = nullptr;
};

} // namespace zanth::dms
