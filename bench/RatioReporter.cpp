/*
 * Passes every run to the console table while keeping one time per benchmark name, then sets
 * paired names against each other. runBenchmarks fills in default flags the command line lacks and
 * runs every registered benchmark through the reporter. ReportRuns records names in first-seen
 * order, keeping the "min" aggregate or else the last single run. printRatios and printGrowth read
 * only what ReportRuns stored, so they are called after runBenchmarks.
 */
#include "bench/RatioReporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {
const std::string kOurs = "/ours/";
const std::string kBaseline = "/baseline/";

// Converts from the run's own unit to nanoseconds: 2.5 in milliseconds gives 2.5 * 1e9 / 1e3 =
// 2,500,000.
double nanoseconds(const benchmark::BenchmarkReporter::Run &run) {
  return run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
         benchmark::GetTimeUnitMultiplier(run.time_unit);
}
}  // namespace

bool runBenchmarks(int argc, char **argv, std::vector<std::string> defaults, RatioReporter &reporter) {
  std::vector<char *> args(argv, argv + argc);
  for (std::string &flag : defaults) {
    // A default's name is its text before '='; any argument starting with that name counts as
    // given, so "--benchmark_repetitions=3" replaces the default of 10.
    const std::string_view name = std::string_view(flag).substr(0, flag.find('='));
    const bool given = std::any_of(args.begin() + 1, args.end(), [name](const char *arg) {
      return std::string_view(arg).starts_with(name);
    });
    // Inserted after the program name; the pointers stay valid because defaults is this call's own
    // copy.
    if (!given) args.insert(args.begin() + 1, flag.data());
  }
  int argCount = static_cast<int>(args.size());
  benchmark::Initialize(&argCount, args.data());
  // Any argument the library did not consume stops the run before anything is timed.
  if (benchmark::ReportUnrecognizedArguments(argCount, args.data())) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return true;
}

RatioReporter::RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run> &runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run &run : runs) {
    if (run.error_occurred) continue;
    const std::string name = run.run_name.function_name;
    if (std::find(order_.begin(), order_.end(), name) == order_.end()) order_.push_back(name);
    // With repetitions the "min" aggregate wins; without them the single run with iterations
    // stands in.
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
      fastest_[name] = nanoseconds(run);
    } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
      singles_[name] = nanoseconds(run);
    }
  }
}

// A name with no recorded time gives 0.0, which both print methods skip.
double RatioReporter::nanosecondsOf(const std::string &name) const {
  if (const auto fastest = fastest_.find(name); fastest != fastest_.end()) return fastest->second;
  const auto single = singles_.find(name);
  return single == singles_.end() ? 0.0 : single->second;
}

void RatioReporter::printRatios(double target) const {
  bool headerPrinted = false;
  for (const std::string &name : order_) {
    const auto at = name.find(kOurs);
    if (at == std::string::npos) continue;
    // "write/ours/large" splits into path "write" and size "large", paired with
    // "write/baseline/large".
    const std::string path = name.substr(0, at);
    const std::string size = name.substr(at + kOurs.size());
    const double ours = nanosecondsOf(name);
    const double baseline = nanosecondsOf(path + kBaseline + size);
    if (ours <= 0 || baseline <= 0) continue;
    if (!headerPrinted) std::printf("\nours / baseline (target: within %.1f)\n", target);
    headerPrinted = true;
    const double ratio = ours / baseline;
    std::printf("%s %s: ratio %.2f (ours %.1f us, baseline %.1f us)%s\n", path.c_str(), size.c_str(), ratio,
                ours / 1000.0, baseline / 1000.0, ratio > target ? "  above target" : "");
  }
}

void RatioReporter::printGrowth(const std::string &small, const std::string &large, double limit) const {
  const std::string smallSuffix = "/" + small;
  bool headerPrinted = false;
  for (const std::string &name : order_) {
    // With small "10000", "outsideText/word_run/10000" pairs with "outsideText/word_run/1000000";
    // the leading "/" keeps "/1000000" from matching.
    if (!name.ends_with(smallSuffix)) continue;
    const std::string path = name.substr(0, name.size() - smallSuffix.size());
    const double smallTime = nanosecondsOf(name);
    const double largeTime = nanosecondsOf(path + "/" + large);
    if (smallTime <= 0 || largeTime <= 0) continue;
    if (!headerPrinted) {
      std::printf("\ntime(%s) / time(%s) (limit: %.0f)\n", large.c_str(), small.c_str(), limit);
    }
    headerPrinted = true;
    const double ratio = largeTime / smallTime;
    std::printf("%s: ratio %.1f (%s: %.1f us, %s: %.1f us)%s\n", path.c_str(), ratio, large.c_str(),
                largeTime / 1000.0, small.c_str(), smallTime / 1000.0, ratio > limit ? "  above limit" : "");
  }
}
