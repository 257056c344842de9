// Renders an 800 x 600 frame of 1,000 overlapping anti-aliased shapes with
// gradients, against the baseline of clearing the same buffer 1,000 times.
// After both run it prints frames per second and the ratio of their times
// (medians when run with --benchmark_repetitions).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <string>

#include "player/render/Renderer.h"

namespace orv::render {
namespace {

constexpr int kWidth = 800, kHeight = 600, kShapes = 1000;

struct SceneShape {
  Shape shape;
  Matrix matrix;
};

Gradient randomGradient(std::mt19937& rng, bool radial, float size) {
  std::uniform_int_distribution<int> channel(0, 255), alpha(120, 255);
  Gradient g;
  g.kind = radial ? GradientKind::Radial : GradientKind::Linear;
  const int stops = 2 + static_cast<int>(rng() % 3);
  for (int i = 0; i < stops; ++i)
    g.stops.push_back({static_cast<uint8_t>(255 * i / (stops - 1)),
                       {static_cast<uint8_t>(channel(rng)), static_cast<uint8_t>(channel(rng)),
                        static_cast<uint8_t>(channel(rng)), static_cast<uint8_t>(alpha(rng))}});
  const double s = size / 32768.0 * 2;
  g.matrix = Matrix::rotation(std::uniform_real_distribution<double>(0, 6.28)(rng)) * Matrix::scaling(s, s);
  g.spread = static_cast<SpreadMode>(rng() % 3);
  return g;
}

// Shapes in twips around their own origin: circles of curves, and stars.
std::vector<SceneShape> buildScene() {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), size(15, 90), angle(0, 6.28f);
  std::vector<SceneShape> scene;
  for (int i = 0; i < kShapes; ++i) {
    const float r = size(rng) * 20;
    ShapeLayer layer;
    layer.fills = {Paint::ofGradient(randomGradient(rng, i % 2 == 0, r))};
    if (i % 3 == 0) {
      constexpr int kArcs = 8;
      const double step = 2 * std::numbers::pi / kArcs;
      const double controlRadius = r / std::cos(step / 2);
      for (int k = 0; k < kArcs; ++k) {
        auto at = [](double a, double radius) {
          return Point{static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a))};
        };
        layer.edges.push_back({at(k * step, r), at((k + 0.5) * step, controlRadius), at((k + 1) * step, r), true, 0, 1, 0});
      }
    } else {
      const int points = 5 + i % 4;
      std::vector<Point> outline;
      for (int k = 0; k < 2 * points; ++k) {
        const double a = k * std::numbers::pi / points;
        const double radius = k % 2 ? r * 0.5 : r;
        outline.push_back({static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a))});
      }
      for (size_t k = 0; k < outline.size(); ++k)
        layer.edges.push_back({outline[k], {}, outline[(k + 1) % outline.size()], false, 0, 1, 0});
    }
    SceneShape s;
    s.shape.layers = {std::move(layer)};
    s.matrix = Matrix::translation(x(rng), y(rng)) * Matrix::rotation(angle(rng)) * Matrix::scaling(0.05, 0.05);
    scene.push_back(std::move(s));
  }
  return scene;
}

void BM_RenderFrame(benchmark::State& state) {
  const std::vector<SceneShape> scene = buildScene();
  Surface surface(kWidth, kHeight);
  Renderer renderer(surface);
  for (auto _ : state) {
    renderer.clear({255, 255, 255, 255});
    for (const SceneShape& s : scene) renderer.drawShape(s.shape, s.matrix);
    benchmark::DoNotOptimize(surface.pixels().data());
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

void BM_Clear1000Times(benchmark::State& state) {
  Surface surface(kWidth, kHeight);
  for (auto _ : state) {
    for (int i = 0; i < kShapes; ++i) {
      surface.clear({static_cast<uint8_t>(i), 255, 255, 255});
      benchmark::DoNotOptimize(surface.pixels().data());
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(BM_Clear1000Times)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the run.
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        seconds_[name] = run.GetAdjustedRealTime();
        medians_.insert(name);
      } else if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
        seconds_[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto frame = seconds_.find("BM_RenderFrame"), clears = seconds_.find("BM_Clear1000Times");
    if (frame != seconds_.end() && clears != seconds_.end() && clears->second > 0)
      std::printf("frame / 1000 clears: %.2f (frame %.3f ms, 1000 clears %.3f ms, %.1f frames per second)\n",
                  frame->second / clears->second, frame->second, clears->second, 1000.0 / frame->second);
  }

 private:
  std::map<std::string, double> seconds_;  // in the runs' unit (ms)
  std::set<std::string> medians_;
};

}  // namespace
}  // namespace orv::render

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orv::render::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
