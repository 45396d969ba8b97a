#include "zanth_common/utils/async/free_on_worker.h"

#include <QList>
#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using zanth::freeOnWorker;

// Where each item was destroyed.
struct Deaths {
    QMutex lock;
    std::vector<QThread*> threads;
    void record() {
        QMutexLocker held(&lock);
        threads.push_back(QThread::currentThread());
    }
};

struct Item {
    std::shared_ptr<Deaths> deaths;
    std::shared_ptr<int> part = std::make_shared<int>(7);
    Item(std::shared_ptr<Deaths> d) : deaths(std::move(d)) {}
    Item(const Item&) = default;
    ~Item() {
        if (deaths)
            deaths->record();
    }
};

// A list whose last holder hands it over is freed on a worker, whole, and the caller keeps none of
// it; a list someone else still holds is only let go of, and freed by that holder.
TEST(FreeOnWorker, TheLastHolderFreesOnAWorkerAndASharedListStaysWithItsOtherHolder) {
    auto deaths = std::make_shared<Deaths>();
    {
        QList<Item> list(1000, Item(deaths));
        {
            QMutexLocker held(&deaths->lock);
            deaths->threads.clear();
        }
        const std::weak_ptr<int> part = list.first().part;
        freeOnWorker(std::move(list));
        EXPECT_TRUE(list.isEmpty());
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
        QMutexLocker held(&deaths->lock);
        ASSERT_EQ(deaths->threads.size(), 1000u);
        for (QThread* thread : deaths->threads)
            EXPECT_NE(thread, QThread::currentThread());
        EXPECT_TRUE(part.expired());
    }
    QList<Item> kept(10, Item(deaths));
    {
        QMutexLocker held(&deaths->lock);
        deaths->threads.clear();
    }
    QList<Item> handed = kept;
    freeOnWorker(std::move(handed));
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    {
        QMutexLocker held(&deaths->lock);
        EXPECT_TRUE(deaths->threads.empty()) << "the other holder's items are untouched";
    }
    EXPECT_EQ(kept.size(), 10);
    EXPECT_EQ(*kept.first().part, 7);
}

} // namespace
