#pragma once

#include "zanth_settings/pages/settings_pages_context.h"

#include <QWidget>

namespace zanth {
class CacheMemoryState;
class FlatTextButton;
class TextView;
} // namespace zanth

namespace zanth::settings {

// How much the application's cache takes and the button that empties it; the page owns its
// memory store, which starts measuring when the page is made.
class CacheMemoryPage : public QWidget {
    Q_OBJECT
public:
    explicit CacheMemoryPage(SettingsPagesContext context, QWidget* parent = nullptr);
    ~CacheMemoryPage() override;

    CacheMemoryState* store() const { return m_store; }

private:
    void refresh();

    SettingsPagesContext m_context;
    CacheMemoryState* m_store = nullptr;
    FlatTextButton* m_button = nullptr;
    TextView* m_size = nullptr;
    QWidget* m_placeholder = nullptr;
    QWidget* m_busy = nullptr;
};

} // namespace zanth::settings
