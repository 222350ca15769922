#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Console output as usual; keeps the time of every benchmark (its "min"
// aggregate over repetitions when it has one) so that each "<path>/ours/<size>" can be
// set against its "<path>/baseline/<size>" at the end, or a "<path>/<large size>"
// against its "<path>/<small size>".
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  RatioReporter();
  void ReportRuns(const std::vector<Run> &runs) override;

  void printRatios(double target) const;
  // Each "<path>/<large>" over its "<path>/<small>": how a case grows with its size.
  void printGrowth(const std::string &small, const std::string &large, double limit) const;

 private:
  double nanosecondsOf(const std::string &name) const;

  std::vector<std::string> order_;
  std::map<std::string, double> fastest_;
  std::map<std::string, double> singles_;
};

// Runs the registered benchmarks through `reporter`, with each of `defaults`
// ("--flag=value") put in unless the command line gives that flag itself.
// False, having run nothing, on an argument the library does not know.
bool runBenchmarks(int argc, char **argv, std::vector<std::string> defaults, RatioReporter &reporter);
