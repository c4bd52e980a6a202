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
  // The medians in the order the benchmarks ran; nan when one is missing.
  double median(const std::string& name) const;
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::map<std::string, double> medians_;
  std::vector<std::string> names_;
};

void printSummary(const MedianCollector& medians, std::ostream& out);

}  // namespace vorn::bench
