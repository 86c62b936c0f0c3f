#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "zelk/base/Any.h"
#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"

using Zelk::Any;
using Zelk::RefCounter;
using Zelk::SmartPtr;
using Zelk::WeakPtr;
using Zelk::WeakRefCounter;

namespace {

// Counts its destructions in a caller-owned counter.
class Tracked : public RefCounter {
public:
    explicit Tracked(int* deaths) : m_deaths(deaths) {}
    ~Tracked() override { ++*m_deaths; }
    SmartPtr<Tracked> m_child;

private:
    int* m_deaths;
};

// The counted base comes first, so the weak part lies at an offset inside the
// object and a wrong pointer conversion in Lock shows.
class Observed : public RefCounter, public WeakRefCounter {
public:
    explicit Observed(int* deaths) : m_deaths(deaths) {}
    ~Observed() override { ++*m_deaths; }
    int m_value = 42;

private:
    int* m_deaths;
};

} // namespace

TEST(RefCounter, ReleaseReportsWhetherTheObjectLivesOn)
{
    int deaths = 0;
    Tracked* t = new Tracked(&deaths);
    EXPECT_EQ(t->GetRefCount(), 0);
    t->AddRef();
    t->AddRef();
    EXPECT_TRUE(t->Release());
    EXPECT_EQ(t->GetRefCount(), 1);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(t->Release());
    EXPECT_EQ(deaths, 1);
}

TEST(SmartPtr, CountsCopiesAndDestroysOnLastRelease)
{
    int deaths = 0;
    {
        SmartPtr<Tracked> a(new Tracked(&deaths));
        EXPECT_EQ(a->GetRefCount(), 1);
        {
            SmartPtr<Tracked> b(a);
            SmartPtr<RefCounter> base(a);
            EXPECT_EQ(a->GetRefCount(), 3);
        }
        EXPECT_EQ(a->GetRefCount(), 1);
        SmartPtr<Tracked> empty;
        SmartPtr<Tracked> copyOfEmpty(empty);
        EXPECT_FALSE(copyOfEmpty);
        a = empty;
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(SmartPtr, SelfAssignmentKeepsTheOnlyReference)
{
    int deaths = 0;
    SmartPtr<Tracked> a(new Tracked(&deaths));
    SmartPtr<Tracked>& alias = a;
    a = alias;
    a = a.Get();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a->GetRefCount(), 1);
}

TEST(SmartPtr, AssigningAChildOfTheHeldObjectKeepsTheChild)
{
    // The parent dies during the assignment; the child must be counted first.
    int deaths = 0;
    SmartPtr<Tracked> h(new Tracked(&deaths));
    h->m_child = new Tracked(&deaths);
    h = h->m_child;
    EXPECT_EQ(deaths, 1);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->GetRefCount(), 1);
}

TEST(SmartPtr, CountsStayExactAcrossThreads)
{
    int deaths = 0;
    SmartPtr<Tracked> shared(new Tracked(&deaths));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) SmartPtr<Tracked> copy(shared);
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(deaths, 0);
}

TEST(WeakPtr, LockYieldsNullOnceTheObjectIsGoneAndTheRecordOutlivesIt)
{
    int deaths = 0;
    Observed* raw = new Observed(&deaths);
    SmartPtr<Observed> strong(raw);
    WeakPtr<Observed> weak(strong);
    {
        SmartPtr<Observed> locked = weak.Lock();
        ASSERT_EQ(locked.Get(), raw);
        EXPECT_EQ(locked->m_value, 42);
        EXPECT_EQ(raw->GetRefCount(), 2);
    }
    WeakRefCounter::WeakReference* record = weak.GetRecord();
    ASSERT_NE(record, nullptr);
    strong = nullptr;
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(weak.Lock());
    EXPECT_EQ(weak.GetRecord(), record);
    EXPECT_EQ(record->GetRefCount(), 1);
    EXPECT_EQ(record->GetTarget(), nullptr);
}

TEST(WeakPtr, HandlesShareOneRecordThatTheObjectForgetsWhenTheyGo)
{
    int deaths = 0;
    SmartPtr<Observed> strong(new Observed(&deaths));
    EXPECT_EQ(strong->PeekWeakReference(), nullptr);
    {
        WeakPtr<Observed> first(strong.Get());
        WeakPtr<Observed> second(strong);
        EXPECT_EQ(first.GetRecord(), second.GetRecord());
        EXPECT_EQ(first.GetRecord()->GetRefCount(), 2);
        WeakPtr<Observed> copy(first);
        EXPECT_EQ(first.GetRecord()->GetRefCount(), 3);
    }
    EXPECT_EQ(strong->PeekWeakReference(), nullptr);
    WeakPtr<Observed> third(strong);
    ASSERT_NE(third.GetRecord(), nullptr);
    EXPECT_EQ(strong->PeekWeakReference(), third.GetRecord());
    EXPECT_EQ(third.GetRecord()->GetRefCount(), 1);
    EXPECT_EQ(third.Lock().Get(), strong.Get());
    EXPECT_EQ(strong->GetRefCount(), 1);
}

TEST(WeakPtr, LockingWhileAnotherThreadDropsTheLastReferenceNeverRevives)
{
    // Each round, a second thread locks (and makes new weak handles) while the
    // main thread drops the only strong reference. Every object must die
    // exactly once and no lock may hand out a dying object.
    int deaths = 0;
    const int ROUNDS = 300;
    for (int round = 0; round < ROUNDS; ++round) {
        SmartPtr<Observed> strong(new Observed(&deaths));
        WeakPtr<Observed> weak(strong);
        std::thread locker([weak] {
            for (int k = 0; k < 50; ++k) {
                SmartPtr<Observed> locked = weak.Lock();
                if (locked) {
                    EXPECT_EQ(locked->m_value, 42);
                    WeakPtr<Observed> another(locked);
                    EXPECT_EQ(another.Lock().Get(), locked.Get());
                }
            }
        });
        strong = nullptr;
        locker.join();
        EXPECT_FALSE(weak.Lock());
    }
    EXPECT_EQ(deaths, ROUNDS);
}

TEST(WeakPtr, ARecordDyingWhileANewOneIsMadeNeverTouchesTheDeadObject)
{
    // One thread drops the last handle of a record while another makes a
    // fresh record for the same object and then destroys the object. The test
    // holds the link mutex until both are queued on it, so across the rounds
    // either one goes first; the dying record must never look at the object
    // once it is gone (the sanitizer reports such a read).
    int deaths = 0;
    const int ROUNDS = 200;
    for (int round = 0; round < ROUNDS; ++round) {
        SmartPtr<Observed> strong(new Observed(&deaths));
        auto weak = std::make_unique<WeakPtr<Observed>>(strong);
        WeakRefCounter::WeakReference* record = weak->GetRecord();
        std::unique_lock<std::mutex> links(WeakRefCounter::LinkMutex());
        std::thread dropper([&weak] { weak.reset(); });
        while (record->GetRefCount() != 0) std::this_thread::yield();
        // The maker gets the only strong reference.
        auto owned = std::make_unique<SmartPtr<Observed>>(strong);
        strong = nullptr;
        std::thread maker([owned = std::move(owned)] {
            WeakPtr<Observed> fresh(*owned);
            *owned = nullptr;
            EXPECT_FALSE(fresh.Lock());
        });
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        links.unlock();
        dropper.join();
        maker.join();
    }
    EXPECT_EQ(deaths, ROUNDS);
}

TEST(WeakPtr, AnObjectNotYetOwnedCannotBeLockedButCanBePeeked)
{
    int deaths = 0;
    {
        Observed onStack(&deaths);
        WeakPtr<Observed> weak(&onStack);
        EXPECT_FALSE(weak.Lock()); // a lock would delete a stack object on release
        EXPECT_EQ(weak.Peek(), &onStack);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(WeakPtr, EmptyAndReassignedHandles)
{
    int deaths = 0;
    WeakPtr<Observed> empty(static_cast<Observed*>(nullptr));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.Lock());

    SmartPtr<Observed> a(new Observed(&deaths));
    SmartPtr<Observed> b(new Observed(&deaths));
    WeakPtr<Observed> weak(a);
    weak = b;
    // a's record lost its only handle, so a forgot it.
    EXPECT_EQ(a->PeekWeakReference(), nullptr);
    EXPECT_EQ(weak.Lock().Get(), b.Get());
    weak = static_cast<Observed*>(nullptr);
    EXPECT_EQ(b->PeekWeakReference(), nullptr);
}

TEST(Any, CopiesCloneTheHeldHandle)
{
    int deaths = 0;
    SmartPtr<Tracked> object(new Tracked(&deaths));
    {
        Any held(object);
        EXPECT_EQ(object->GetRefCount(), 2);
        {
            Any copy(held);
            EXPECT_EQ(object->GetRefCount(), 3);
            EXPECT_EQ(copy.Get<SmartPtr<Tracked> >().Get(), object.Get());
        }
        EXPECT_EQ(object->GetRefCount(), 2);
    }
    EXPECT_EQ(object->GetRefCount(), 1);

    // The last owner being an Any destroys the object with it.
    Any last(object);
    object = nullptr;
    EXPECT_EQ(deaths, 0);
    Any replacement(5);
    last = std::move(replacement);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(last.Get<int>(), 5);
}

TEST(Any, EmptyStaysEmptyAndValuesAreIndependent)
{
    Any empty;
    Any copy(empty);
    EXPECT_TRUE(copy.IsEmpty());

    Any number(7);
    Any other(number);
    other.Get<int>() = 9;
    EXPECT_EQ(number.Get<int>(), 7);
    number = other;
    EXPECT_EQ(number.Get<int>(), 9);

    Any text("abc");
    EXPECT_STREQ(text.Get<const char*>(), "abc");
}
