#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace zanth {
class KitContext;
}

namespace zanth::profile {

class OrgStructureRepostitory;

// What the manager's pages get from the program.
struct CabinetPagesContext {
    using ShowError = std::function<QCoro::Task<void>(QString error, QString requestId)>;
    KitContext* kit = nullptr;
    OrgStructureRepostitory* repository = nullptr;
    // The signed-in manager's department, read when a list page is built.
    std::function<QString()> departmentName;
    std::function<void()> openSubordinates;
    std::function<void()> openAnalyze;
    std::function<void(QString upn)> openEmployee;
    // Shows the content (taken) in a bottom sheet; completes when it closed, however.
    std::function<QCoro::Task<void>(QWidget* content)> showSheet;
    // "Произошла ошибка" with the text and the request id to copy; completes when it closed.
    ShowError showError;
};

} // namespace zanth::profile
