#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class ZanthMenuListTile;
}

namespace zanth::information {

// A row of the instruction list and of the regulations: the generated picture of its place, its
// title and, for a draft, the draft mark in the lower right corner.
class InstructionListItem : public QWidget {
    Q_OBJECT
public:
    InstructionListItem(KitContext& kit, QWidget* parent = nullptr);

    void show(const QString& title, int index, bool isDraft, std::function<void()> onTap);
    ZanthMenuListTile* tile() const { return m_tile; }
    bool showsDraft() const { return m_draft != nullptr; }
    QSize sizeHint() const override { return QSize(320, 68); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    ZanthMenuListTile* m_tile = nullptr;
    QWidget* m_draft = nullptr;
};

} // namespace zanth::information
