// Speed of the services' main-thread paths against plain baselines: reading
// the weather (a locked copy of nine values) against an unlocked copy, and
// UrlEncode against the engine's own URI encoder.
#include <benchmark/benchmark.h>

#include <string>

#include "zelk/network/Uri.h"
#include "zelk_ext/network/UrlEncode.h"
#include "zelk_ext/network/WeatherService.h"

namespace {

const char* const TEXT = "Level 12 reached: the Grey Marsh & its 3 bosses / caf\xC3\xA9 ~ 100%";

void BaselineWeatherCopy(benchmark::State& state)
{
    WeatherService::WeatherData data;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&data);
        WeatherService::WeatherData copy = data;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BaselineWeatherCopy);

void WeatherServiceGetWeather(benchmark::State& state)
{
    WeatherService service;
    for (auto _ : state) {
        WeatherService::WeatherData copy = service.GetWeather();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(WeatherServiceGetWeather);

void BaselineUriEncode(benchmark::State& state)
{
    const Zelk::NarrowString text(TEXT);
    for (auto _ : state) benchmark::DoNotOptimize(Zelk::Uri::Encode(text));
}
BENCHMARK(BaselineUriEncode);

void UrlEncodeText(benchmark::State& state)
{
    const std::string text(TEXT);
    for (auto _ : state) benchmark::DoNotOptimize(ZelkExt::UrlEncode(text));
}
BENCHMARK(UrlEncodeText);

} // namespace
