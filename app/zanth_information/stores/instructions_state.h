#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_information/models/cms_instruction.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth::information {

class CmsInstructionsRepository;

// The repository while the session has one; null: none, and a load fails.
using InstructionsRepositoryLookup = std::function<CmsInstructionsRepository*()>;

// The few instructions of the information page: the first-steps entry and the main-page ones.
class MainInstructionsState : public NetworkState {
    Q_OBJECT
public:
    explicit MainInstructionsState(InstructionsRepositoryLookup repository, QObject* parent = nullptr);
    ~MainInstructionsState() override;

    const QList<CmsInstruction>& instructions() const { return m_instructions.value(); }
    QBindable<QList<CmsInstruction>> bindableInstructions() { return &m_instructions; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadInstructions();
    // Logout: nothing of the last user's list.
    void reset();

private:
    InstructionsRepositoryLookup m_repository;
    Lifetime m_lifetime;
    QProperty<QList<CmsInstruction>> m_instructions;
};

// Every instruction, page after page, behind the first-steps entry.
class InstructionsState : public NetworkState {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit InstructionsState(InstructionsRepositoryLookup repository, QObject* parent = nullptr);
    ~InstructionsState() override;

    const QList<CmsInstruction>& instructions() const { return m_instructions.value(); }
    QBindable<QList<CmsInstruction>> bindableInstructions() { return &m_instructions; }
    std::optional<std::int64_t> total() const { return m_total.value(); }
    QBindable<std::optional<std::int64_t>> bindableTotal() { return &m_total; }
    bool canLoadMore() const { return m_canLoadMore.value(); }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }
    // Made by initialize; null before.
    MainInstructionsState* mainInstructionState() const { return m_main.get(); }
    // The listed instruction of the id, if any.
    std::optional<CmsInstruction> find(std::int64_t id) const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadInstructions();
    // Logout: the list back to the first-steps entry, no total, the main list empty.
    void dispose();

private:
    void startList();

    InstructionsRepositoryLookup m_repository;
    Lifetime m_lifetime;
    std::unique_ptr<MainInstructionsState> m_main;
    QProperty<QList<CmsInstruction>> m_instructions;
    QProperty<std::optional<std::int64_t>> m_total;
    QProperty<bool> m_canLoadMore;
};

} // namespace zanth::information
