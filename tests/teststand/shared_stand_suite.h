#pragma once

#include "teststand_process.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <memory>

namespace testsupport {

// One stand program for a whole suite (Suite names it, so each suite has its own), reset
// before each test.
template <typename Suite> class SharedStandSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stand = std::make_unique<TestStand>(); }
    static void TearDownTestSuite() { stand.reset(); }

    void SetUp() override {
        ASSERT_TRUE(stand->isRunning());
        stand->reset();
        network.setProxy(QNetworkProxy::NoProxy);
    }

    // A test that leaves a request or reply outside the Matrix definitions fails.
    void TearDown() override {
        if (stand && stand->isRunning()) {
            EXPECT_EQ(stand->matrixViolations(), "[]");
        }
    }

    static inline std::unique_ptr<TestStand> stand;
    QNetworkAccessManager network;
};

} // namespace testsupport
