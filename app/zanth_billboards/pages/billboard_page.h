#pragma once

#include "zanth_billboards/ui/billboards_pages_context.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QVBoxLayout;

namespace zanth {
class ZanthAppBar;
}

namespace zanth::billboards {

class BillboardPhotoCarousel;
class BillboardState;

// One ad: its photos, title, date, text, what it is and the author; the author edits or deletes
// it from the bar, anyone else calls or writes to the author from the bottom.
class BillboardPage : public QWidget {
    Q_OBJECT
public:
    // -1: the route held no number. The handed-in ad is shown without a request.
    BillboardPage(BillboardsPagesContext context, std::int64_t id, BillboardPtr handedIn, QWidget* parent = nullptr);
    ~BillboardPage() override;

    BillboardState& state() { return *m_state; }
    bool isOwn() const;
    void askToDelete();
    void call();
    void write();
    void openPhoto(int index);
    void openEditing();

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* buildContent(const BillboardPtr& ad);
    QWidget* buildBottomBar(const BillboardPtr& ad);

    BillboardsPagesContext m_context;
    std::unique_ptr<BillboardState> m_state;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_bar = nullptr;
    QVBoxLayout* m_bodyBox = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_bottom = nullptr;
    BillboardPhotoCarousel* m_carousel = nullptr;
    BillboardPtr m_followed;
    bool m_pending = false;
    bool m_deleting = false;
    bool m_writing = false;
};

// The ad's detail rows under its title: category, office, type (always), city; a row with an empty value is left out.
QList<QPair<QString, QString>> billboardSpecification(const Billboard& ad);
// Below an ad's title: its text under "Описание", its rows and, with one, the contact's card.
void addBillboardDetails(KitContext& kit, QVBoxLayout* column, QWidget* box, const Billboard& ad,
                         const std::optional<ZanthUser>& contact, const std::function<void(QString upn)>& openUser);

} // namespace zanth::billboards
