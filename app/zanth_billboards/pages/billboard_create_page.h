#pragma once

#include "zanth_billboards/ui/billboards_pages_context.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace zanth {
class ZanthActionButton;
}

namespace zanth::billboards {

class BillboardCreateState;

// The six steps of a new ad: category; title, city and text; give or accept; photos; the cover;
// the preview, whose "Разместить объявление" sends it to moderation. The back arrow walks the
// steps back keeping every entry, and on the first step closes the page.
class BillboardCreatePage : public QWidget {
    Q_OBJECT
public:
    explicit BillboardCreatePage(BillboardsPagesContext context, QWidget* parent = nullptr);
    ~BillboardCreatePage() override;

    BillboardCreateState& state() { return *m_state; }
    // What the bottom button and the app bar's back arrow do.
    void next();
    void back();
    // The city picked on the cities page.
    void pickCity();
    void pickPhotos();
    ZanthActionButton* button() const { return m_button; }

private:
    void completeCreated(std::int64_t id);
    void scheduleRebuild();
    void rebuild();
    QWidget* buildStep();
    QWidget* categoriesStep();
    QWidget* textsStep();
    QWidget* typeStep();
    QWidget* photosStep(bool choosingCover);
    QWidget* previewStep();

    BillboardsPagesContext m_context;
    std::unique_ptr<BillboardCreateState> m_state;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_bar = nullptr;
    QVBoxLayout* m_stepBox = nullptr;
    QWidget* m_step = nullptr;
    QVBoxLayout* m_buttonBox = nullptr;
    QWidget* m_scroll = nullptr;
    QWidget* m_buttonHolder = nullptr;
    ZanthActionButton* m_button = nullptr;
    bool m_pending = false;
    bool m_busy = false;
    bool m_completed = false;
};

} // namespace zanth::billboards
