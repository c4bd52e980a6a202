// The summary of one run: the median of every benchmark, as one table, and the ratios of
// the exports to the anchors and the floor, all from the same run, with the targets.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace vorn::bench {

// A console reporter that also keeps the medians (the "median" aggregate of repeated
// runs, or the single run without repetitions), in nanoseconds.
class MedianCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // The median of a benchmark; nan when it did not run.
  double median(const std::string& name) const;

 private:
  std::map<std::string, double> medians_;
};

// The medians of the benchmarks named in `order` that ran, then the ratios.
void printSummary(const MedianCollector& medians, const std::vector<std::string>& order,
                  std::ostream& out);

}  // namespace vorn::bench
