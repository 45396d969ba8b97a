#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_settings/pages/settings_pages_context.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace zanth {
class InkSurface;
}

namespace zanth::settings {

class MessengerSettingsState;

// The messenger's text size: a short conversation drawn by the messenger's own message views at
// the current size, and the three sizes to choose from. A size shows once the server took it.
class MessengerScaleSettingsPage : public QWidget {
    Q_OBJECT
public:
    // The page takes the store and drops it with itself.
    MessengerScaleSettingsPage(SettingsPagesContext context, MessengerSettingsState* store, QWidget* parent = nullptr);
    ~MessengerScaleSettingsPage() override;

    MessengerSettingsState* store() const { return m_store; }
    QWidget* preview() const { return m_preview; }
    // The message views of the preview as now drawn.
    QList<QWidget*> previewMessages() const { return m_messages; }
    // Lays the preview out anew at the size: the views are made again.
    void rebuildPreview(MessengerScale scale);

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void markCurrent(MessengerScale scale);

    SettingsPagesContext m_context;
    MessengerSettingsState* m_store = nullptr;
    QWidget* m_preview = nullptr;
    QVBoxLayout* m_previewLayout = nullptr;
    QList<QWidget*> m_messages;
    QList<InkSurface*> m_buttons;
    QList<QWidget*> m_labels;
    QWidget* m_busy = nullptr;
};

} // namespace zanth::settings
