#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zanth {
class KitContext;
class ZanthCheckbox;
} // namespace zanth

namespace zanth::profile {

class SubordinatesFiltersState;

// The editing cycle of a page's filter control: the edited set from the applied one, the sheet,
// and the edited set applied once the sheet has closed, however it closed.
void runFilterCycle(QObject* page, KitContext& kit, SubordinatesFiltersState& state,
                    std::function<QCoro::Task<void>(QWidget* content)> showSheet);

// The filter sheet's content: the offered statuses in two columns, the positions and the
// departments in one, each value ticked while the edited set holds it. A tap on the box or the
// name toggles the value in the edited set; the sheet's owner applies it when the sheet closes.
class SubordinatesFilters : public QWidget {
    Q_OBJECT
public:
    SubordinatesFilters(KitContext& kit, SubordinatesFiltersState& state, QWidget* parent = nullptr);

    enum class Shows { loading, empty, sections };
    Shows shows() const { return m_shows; }
    // The value rows in order (statuses left column first), each named by its value.
    QList<QWidget*> rows() const;
    ZanthCheckbox* checkboxAt(int row) const;
    // The two columns of the statuses.
    QList<QWidget*> statusColumn(int column) const;

private:
    void rebuild();
    void updateTicks();

    KitContext& m_kit;
    SubordinatesFiltersState& m_state;
    QVBoxLayout* m_area = nullptr;
    QWidget* m_body = nullptr;
    Shows m_shows = Shows::loading;
    struct Row {
        QPointer<QWidget> widget;
        QPointer<ZanthCheckbox> box;
        std::function<bool()> ticked;
        int column = 0;
        bool isStatus = false;
    };
    QList<Row> m_rows;
    QList<QMetaObject::Connection> m_selectedWatch;
};

} // namespace zanth::profile
