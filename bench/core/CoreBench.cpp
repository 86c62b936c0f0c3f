// Speed of the core types against their standard-library baselines: routed
// allocation against plain malloc, a pool against the heap, the generator
// against std::mt19937, handle copies against std::shared_ptr copies.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "zelk/base/Crc32.h"
#include "zelk/base/RNG.h"
#include "zelk/base/RefCounter.h"
#include "zelk/system/AllocPool.h"
#include "zelk/system/Memory.h"

namespace {

// The pointers are const so that DoNotOptimize only reads them: g++ with the
// sanitizers miscompiles its read-write form on a pointer that is freed
// right after (the free received a garbage address).
void BaselineMallocFree(benchmark::State& state)
{
    for (auto _ : state) {
        void* const p = std::malloc(24);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BaselineMallocFree);

void RoutedMallocFreeWithoutPools(benchmark::State& state)
{
    for (auto _ : state) {
        void* const p = ZelkMalloc(24);
        benchmark::DoNotOptimize(p);
        ZelkFree(p);
    }
}
BENCHMARK(RoutedMallocFreeWithoutPools);

void PoolAllocFree(benchmark::State& state)
{
    Zelk::AllocPool* saved = Zelk::AllocPool::s_instance;
    Zelk::AllocPool pools;
    Zelk::AllocPool::s_instance = saved; // measured directly, not routed
    pools.AddPool(32, 1024);
    for (auto _ : state) {
        void* const p = pools.Alloc(24);
        benchmark::DoNotOptimize(p);
        pools.Free(p);
    }
}
BENCHMARK(PoolAllocFree);

void BaselineMt19937(benchmark::State& state)
{
    std::mt19937 rng(5489);
    for (auto _ : state) benchmark::DoNotOptimize(rng());
}
BENCHMARK(BaselineMt19937);

void RngGetInt(benchmark::State& state)
{
    Zelk::RNG rng;
    rng.Seed(5489);
    for (auto _ : state) benchmark::DoNotOptimize(rng.GetInt());
}
BENCHMARK(RngGetInt);

void Crc32PerKilobyte(benchmark::State& state)
{
    std::vector<unsigned char> data(1024, 0x5A);
    for (auto _ : state) benchmark::DoNotOptimize(Zelk::Crc32(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024);
}
BENCHMARK(Crc32PerKilobyte);

struct Counted : Zelk::RefCounter {};

void BaselineSharedPtrCopy(benchmark::State& state)
{
    std::shared_ptr<int> p = std::make_shared<int>(1);
    for (auto _ : state) {
        std::shared_ptr<int> copy(p);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BaselineSharedPtrCopy);

void SmartPtrCopy(benchmark::State& state)
{
    Zelk::SmartPtr<Counted> p(new Counted);
    for (auto _ : state) {
        Zelk::SmartPtr<Counted> copy(p);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(SmartPtrCopy);

} // namespace
