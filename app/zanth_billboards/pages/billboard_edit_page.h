/*
 * Declares the edit page, which owns its editing store and keeps pointers to the widgets it
 * replaces while the form is open.
 */
#pragma once

#include "zanth_billboards/router/billboard_edit_route.h"
#include "zanth_billboards/ui/billboards_pages_context.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace zanth {
class ZanthActionButton;
class ZanthDropdown;
} // namespace zanth

namespace zanth::billboards {

class BillboardEditingState;

// "Редактирование": the author's form over an ad, its title, category, type, city, text, photos
// and cover, saved by "Сохранить изменения". Leaving it unsaved changes nothing of the ad.
class BillboardEditPage : public QWidget {
    Q_OBJECT
public:
    BillboardEditPage(BillboardsPagesContext context, BillboardPtr billboard, BillboardEditedCallback callback,
                      QWidget* parent = nullptr);
    ~BillboardEditPage() override;

    // Valid for as long as the page lives; the store is given up only in the destructor.
    BillboardEditingState& state() { return *m_state; }
    void save();
    void pickPhotos();
    ZanthActionButton* button() const { return m_button; }
    // Do not keep this pointer: the list is remade when the available categories change, and it is
    // null while the form has no fields.
    ZanthDropdown* categories() const { return m_categories; }
    ZanthDropdown* offerTypes() const { return m_offerTypes; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void completeSaved();
    void buildForm();
    void scheduleRebuild();
    void rebuildParts();
    QWidget* photos();
    int tileSize() const;

    BillboardsPagesContext m_context;
    BillboardEditedCallback m_callback;
    bool m_hasAd = false;
    std::unique_ptr<BillboardEditingState> m_state;
    QVBoxLayout* m_layout = nullptr;
    // Owns the widgets below it, so deleting it makes the pointers to them stale.
    QWidget* m_wrapper = nullptr;
    QVBoxLayout* m_categoriesBox = nullptr;
    QVBoxLayout* m_photosBox = nullptr;
    QVBoxLayout* m_buttonBox = nullptr;
    QWidget* m_photos = nullptr;
    ZanthDropdown* m_categories = nullptr;
    ZanthDropdown* m_offerTypes = nullptr;
    QWidget* m_buttonHolder = nullptr;
    ZanthActionButton* m_button = nullptr;
    // The tile size of the grid on screen, compared on resize.
    int m_builtTile = 0;
    bool m_pending = false;
    bool m_saving = false;
    // Never reset: once a save has completed, later saved signals are ignored.
    bool m_completed = false;
};

} // namespace zanth::billboards
