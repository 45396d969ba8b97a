#include "instruction_list_item.h"

#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_draft.h"
#include "zanth_common/ui/kit/zanth_generated_menu_list_tile.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QApplication>

namespace zanth::information {

InstructionListItem::InstructionListItem(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("InstructionsPage__listItem"));
    setFixedHeight(68);
}

void InstructionListItem::show(const QString& title, int index, bool isDraft, std::function<void()> onTap) {
    const bool hadFocus = m_tile && m_tile->isAncestorOf(QApplication::focusWidget());
    delete m_tile;
    delete m_draft;
    m_draft = nullptr;
    ZanthGeneratedMenuListTile::Options options;
    options.index = index;
    options.title = title;
    options.onTap = std::move(onTap);
    m_tile = new ZanthGeneratedMenuListTile(m_kit, options, this);
    if (ZanthClickable* clickable = m_tile->clickable())
        if (InkSurface* surface = clickable->inkSurface()) {
            surface->setAccessibleName(isDraft ? title + QStringLiteral(", черновик") : title);
            if (hadFocus)
                surface->setFocus(Qt::OtherFocusReason);
        }
    m_tile->show();
    if (isDraft) {
        m_draft = ZanthDraft::icon(m_kit);
        m_draft->setParent(this);
        m_draft->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_draft->show();
    }
    resizeEvent(nullptr);
}

void InstructionListItem::resizeEvent(QResizeEvent*) {
    if (m_tile)
        m_tile->setGeometry(rect());
    if (m_draft) {
        const QSize size = m_draft->sizeHint();
        m_draft->setGeometry(width() - 16 - size.width(), height() - 8 - size.height(), size.width(), size.height());
        m_draft->raise();
    }
}

} // namespace zanth::information
