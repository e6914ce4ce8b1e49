#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/teardown.h"
#include "framework/core/multi_key_dictionary.h"
#include "framework/core/my_queue.h"
#include "framework/core/reference_collection.h"
#include "framework/core/singleton.h"

namespace Orvane {
namespace {

struct Made : Singleton<Made> {
    static inline int constructed = 0;
    Made() { ++constructed; }
    int value = 0;
};

TEST(Singleton, OneInstancePerRunUntilTheWorldIsReset) {
    Made::constructed = 0;
    Made::instance().value = 7;
    EXPECT_EQ(&Made::instance(), &Made::instance());
    EXPECT_EQ(Made::constructed, 1);
    eng::teardown::RunAll();
    EXPECT_FALSE(Made::HasInstance());
    EXPECT_EQ(Made::instance().value, 0);
    EXPECT_EQ(Made::constructed, 2);
    eng::teardown::RunAll();
}

struct SelfUser : Singleton<SelfUser> {
    SelfUser() { SelfUser::instance(); }
};

TEST(Singleton, AConstructorAskingForItsOwnInstanceFailsInsteadOfRecursing) {
    EXPECT_THROW(SelfUser::instance(), std::logic_error);
    EXPECT_FALSE(SelfUser::HasInstance());
    EXPECT_THROW(SelfUser::instance(), std::logic_error);
}

struct Record {
    int value = 0;
};

TEST(MyQueue, EmptyPoolMakesRecordsAndReturnedOnesComeBackOldestFirst) {
    MyQueue<Record> pool;
    auto a = pool.Dequeue();
    auto b = pool.Dequeue();
    ASSERT_NE(a, nullptr);
    Record* first = a.get();
    Record* second = b.get();
    pool.Enqueue(std::move(a));
    pool.Enqueue(std::move(b));
    EXPECT_EQ(pool.Dequeue().get(), first);
    EXPECT_EQ(pool.Dequeue().get(), second);
    EXPECT_NE(pool.Dequeue(), nullptr);
}

TEST(MultiKeyDictionary, AskingNeverCreatesButIndexingDoes) {
    MultiKeyDictionary<int, std::string, int> map;
    EXPECT_FALSE(map.ContainsKey(1, "a"));
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map[1].empty());
    EXPECT_EQ(map.size(), 1u);
    map[1]["a"] = 5;
    EXPECT_TRUE(map.ContainsKey(1, "a"));
    EXPECT_FALSE(map.ContainsKey(1, "b"));
}

struct Ref : Reference::IReference {
    int value = 0;
    void Clear() override { value = 0; }
};
struct OtherRef : Reference::IReference {
    void Clear() override {}
};

TEST(ReferenceCollection, CountsAcquisitionsReleasesCreationsAndRemovals) {
    Reference::ReferenceCollection pool(typeid(Ref));
    auto fresh = pool.Acquire<Ref>();
    EXPECT_EQ(pool.AcquireRefCount(), 1);
    EXPECT_EQ(pool.AddRefCount(), 1);
    EXPECT_EQ(pool.CurrUsingRefCount(), 1);
    fresh->value = 9;
    pool.Release(fresh);
    EXPECT_EQ(fresh->value, 0);  // cleared on the way back
    EXPECT_EQ(pool.Acquire<Ref>(), fresh);
    EXPECT_EQ(pool.AddRefCount(), 1);
    pool.Add<Ref>(3);
    pool.Remove(5);
    EXPECT_EQ(pool.RemoveRefCount(), 3);
    EXPECT_EQ(pool.UnusedReferenceCount(), 0);
    EXPECT_EQ(pool.CurrUsingRefCount(), 1);
}

TEST(ReferenceCollection, MisuseFailsWithItsMessageAndLeavesThePoolWhole) {
    Reference::ReferenceCollection pool(typeid(Ref));
    auto check = [](auto action, const char* message) {
        try {
            action();
            ADD_FAILURE() << "no failure for " << message;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    check([&] { pool.Acquire<OtherRef>(); }, "类型不相同无法请求!!!");
    check([&] { pool.Add<OtherRef>(1); }, "类型不相同无法添加!!!");
    auto r = pool.Acquire<Ref>();
    pool.Release(r);
    check([&] { pool.Release(r); }, "引用已经被释放，请勿重新释放!!!");
    EXPECT_EQ(pool.UnusedReferenceCount(), 1);
    EXPECT_EQ(pool.ReleaseRefCount(), 1);
}

}  // namespace
}  // namespace Orvane
