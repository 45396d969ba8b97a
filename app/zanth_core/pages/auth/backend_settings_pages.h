#pragma once

#include "backend_settings_state.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/ui/components/num_panel.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace zanth {

class CodeCellsField;
class KitContext;
class LogsState;
class NumPanel;
class TextView;
class ZanthActionButton;
class ZanthListTile;

// The password gate before the stand chooser: six digits from the keyboard (and, below 640 px,
// from the on-screen keypad).
class BackendAuthPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPhoneWidth = 640;

    struct Hooks {
        std::function<void()> close;
        // Goes on to the stand chooser in place of the gate.
        std::function<void()> openSettings;
        std::function<void()> hideLogs;
    };

    BackendAuthPage(KitContext& kit, std::unique_ptr<BackendSettingsState> state, Hooks hooks,
                    QWidget* parent = nullptr);
    ~BackendAuthPage() override;

    BackendSettingsState& state() { return *m_state; }
    TextView* errorView() const { return m_error; }
    // Null from 640 px on.
    NumPanel* numPanel() const { return m_numPanel; }
    CodeCellsField* codeField() const { return m_field; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();

    KitContext& m_kit;
    std::unique_ptr<BackendSettingsState> m_state;
    Hooks m_hooks;
    QWidget* m_body = nullptr;
    CodeCellsField* m_field = nullptr;
    TextView* m_error = nullptr;
    QPointer<NumPanel> m_numPanel;
    bool m_builtPhone = false;
    bool m_leaving = false;
};

// The stand chooser: one row per stand of the flavour, the hidden log entry, and "Сохранить".
class BackendSettingsPage : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> close;
        std::function<void()> openLogs;
    };

    BackendSettingsPage(KitContext& kit, std::unique_ptr<BackendSettingsState> state, LogsState& logs,
                        Hooks hooks, QWidget* parent = nullptr);
    ~BackendSettingsPage() override;

    BackendSettingsState& state() { return *m_state; }
    void tapHeading();
    void save();
    void back();
    ZanthListTile* row(Backends backend) const;
    QList<ZanthListTile*> rows() const;
    // Null while the developer mode is off.
    ZanthListTile* logsLink() const { return m_logsLink; }
    ZanthActionButton* saveButton() const { return m_save; }

private:
    void rebuildRows();
    void refreshSave();

    KitContext& m_kit;
    std::unique_ptr<BackendSettingsState> m_state;
    QPointer<LogsState> m_logs;
    Hooks m_hooks;
    QWidget* m_rows = nullptr;
    QWidget* m_linkBox = nullptr;
    QPointer<ZanthListTile> m_logsLink;
    QWidget* m_saveBox = nullptr;
    QPointer<ZanthActionButton> m_save;
};

} // namespace zanth
