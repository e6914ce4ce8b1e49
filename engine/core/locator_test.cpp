#include "engine/core/locator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/teardown.h"

namespace eng {
namespace {

// A port whose own bodies are the closed answer.
struct Shop {
    virtual ~Shop() = default;
    virtual bool IsOpen() const { return false; }
};
struct LiveShop : Shop {
    bool IsOpen() const override { return true; }
};

// An abstract port that names its null object.
struct Clock {
    virtual ~Clock() = default;
    virtual int Now() const = 0;
    struct Null;
};
struct Clock::Null : Clock {
    int Now() const override { return 0; }
};
struct FixedClock : Clock {
    int Now() const override { return 42; }
};

using A = Locator<struct LayerA>;
using B = Locator<struct LayerB>;

class LocatorTest : public ::testing::Test {
protected:
    void TearDown() override { teardown::RunAll(); }
};

TEST_F(LocatorTest, AnswersTheNullObjectUntilInstalled) {
    EXPECT_FALSE(A::Get<Shop>().IsOpen());
    EXPECT_EQ(A::Get<Clock>().Now(), 0);
    EXPECT_FALSE(A::Installed<Shop>());
    A::Install<Shop>(std::make_shared<LiveShop>());
    A::Install<Clock>(std::make_shared<FixedClock>());
    EXPECT_TRUE(A::Installed<Shop>());
    EXPECT_TRUE(A::Get<Shop>().IsOpen());
    EXPECT_EQ(A::Get<Clock>().Now(), 42);
}

TEST_F(LocatorTest, LayersKeepTheirOwnSlots) {
    A::Install<Shop>(std::make_shared<LiveShop>());
    EXPECT_TRUE(A::Get<Shop>().IsOpen());
    EXPECT_FALSE(B::Get<Shop>().IsOpen());
}

TEST_F(LocatorTest, TheTeardownAndUninstallPutTheNullObjectBack) {
    A::Install<Shop>(std::make_shared<LiveShop>());
    teardown::RunAll();
    EXPECT_FALSE(A::Get<Shop>().IsOpen());
    A::Install<Shop>(std::make_shared<LiveShop>());
    A::Uninstall<Shop>();
    EXPECT_FALSE(A::Get<Shop>().IsOpen());
}

TEST_F(LocatorTest, InstallingAgainReplacesTheWholePort) {
    struct Counting : Shop {
        explicit Counting(bool open) : open(open) {}
        bool IsOpen() const override { return open; }
        bool open;
    };
    A::Install<Shop>(std::make_shared<Counting>(true));
    A::Install<Shop>(std::make_shared<Counting>(false));
    EXPECT_FALSE(A::Get<Shop>().IsOpen());
}

TEST_F(LocatorTest, AWrapperKeepsThePortItReplacedAlive) {
    struct Inverted : Shop {
        explicit Inverted(std::shared_ptr<Shop> inner) : inner(std::move(inner)) {}
        bool IsOpen() const override { return !inner->IsOpen(); }
        std::shared_ptr<Shop> inner;
    };
    A::Install<Shop>(std::make_shared<Inverted>(A::Shared<Shop>()));
    EXPECT_TRUE(A::Get<Shop>().IsOpen()) << "wraps the null object";
    A::Install<Shop>(std::make_shared<LiveShop>());
    A::Install<Shop>(std::make_shared<Inverted>(A::Shared<Shop>()));
    EXPECT_FALSE(A::Get<Shop>().IsOpen()) << "wraps the live port it replaced";
}

}  // namespace
}  // namespace eng
