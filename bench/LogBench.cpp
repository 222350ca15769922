// The log's rules for text from outside (Log::outsideText, and Log::serverText
// for a server's reply) on 10,000, 100,000 and 1,000,000 characters of four
// kinds of text, three of which once took them quadratic time. They run on the
// UI thread, so each must grow linearly with its text; the growth from the
// smallest size to the larger ones is printed at the end per rule and kind.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QString>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "platform/Log.h"

namespace {

constexpr qsizetype kSizes[] = {10'000, 100'000, 1'000'000};
// The time of 1,000,000 characters may be at most this many times that of 10,000.
constexpr double kGrowthLimit = 150;

QString seededPick(qsizetype length, const QString &alphabet, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
  QString text(length, Qt::Uninitialized);
  for (QChar &c : text) c = alphabet[pick(random)];
  return text;
}

// Letters and digits without a separator, as a title or a token may run;
// it starts with a letter, so every position of it can start a key.
QString wordRun(qsizetype length) {
  QString run =
      seededPick(length, QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), 1);
  if (!run.isEmpty()) run[0] = u'w';
  return run;
}

// A reply holding such a run in a list: written back as JSON, the run stands
// in quotes.
QString jsonList(qsizetype length) {
  const QString head = QStringLiteral(R"({"list":[")");
  const QString tail = QStringLiteral(R"("]})");
  return head + wordRun(length - head.size() - tail.size()) + tail;
}

// Printable ASCII, some non-ASCII, spaces and the characters the rules read.
QString randomText(qsizetype length) {
  const QString alphabet = QStringLiteral(
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
      "      ==::&&??##%%\"\"''!$()*+,-./;<>@[\\]^_`{|}~éü€中文号码");
  return seededPick(length, alphabet, 2);
}

// A query key escaped over and over: "%" followed by "25" repeated, then the
// escaped letter ("%252541" is "%2541", then "%41", then "A").
QString escapedKey(qsizetype length) {
  QString text = QStringLiteral("?%");
  const QString tail = QStringLiteral("41=1");
  while (text.size() + 2 + tail.size() <= length) text += QStringLiteral("25");
  return text + tail;
}

struct Kind {
  const char *name;
  QString (*make)(qsizetype length);
};

const Kind kKinds[] = {
    {"word_run", wordRun},
    {"json_list", jsonList},
    {"random_text", randomText},
    {"escaped_key", escapedKey},
};

void timed(benchmark::State &state, const QString &text,
           const std::function<QString(const QString &)> &rule) {
  for (auto _ : state) benchmark::DoNotOptimize(rule(text));
  state.SetItemsProcessed(state.iterations() * text.size());
}

}  // namespace

int main(int argc, char **argv) {
  // A fixed allocator policy, as in protocol_bench: glibc otherwise maps each
  // large text afresh and pays its first touch of every page, which a
  // long-running client reusing its heap does not; that cost would grow the
  // large cases by more than their work.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  const struct {
    const char *name;
    std::function<QString(const QString &)> rule;
  } rules[] = {
      {"outsideText", [](const QString &text) { return Log::outsideText(text); }},
      {"serverText", [](const QString &text) { return Log::serverText(text); }},
  };
  // The texts live until the end: the benchmarks hold them by reference.
  std::vector<QString> texts;
  texts.reserve(std::size(kKinds) * std::size(kSizes));
  for (const Kind &kind : kKinds) {
    for (const qsizetype size : kSizes) texts.push_back(kind.make(size));
  }
  for (const auto &rule : rules) {
    const std::function<QString(const QString &)> *ruleFunction = &rule.rule;
    qsizetype index = 0;
    for (const Kind &kind : kKinds) {
      for (const qsizetype size : kSizes) {
        const QString *text = &texts[index++];
        const std::string name = std::string(rule.name) + "/" + kind.name + "/" + std::to_string(size);
        // The fastest of many short repetitions: the machine's load only ever
        // adds time, and comes in bursts.
        benchmark::RegisterBenchmark(
            name.c_str(),
            [text, ruleFunction](benchmark::State &state) { timed(state, *text, *ruleFunction); })
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.05)
            ->ComputeStatistics(
                "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
            ->DisplayAggregatesOnly(true);
      }
    }
  }

  // Unless told otherwise: ten repetitions of each benchmark, interleaved
  // with those of the others. Fewer for a slow case
  // (--benchmark_repetitions=3).
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv,
                     {"--benchmark_enable_random_interleaving=true", "--benchmark_repetitions=10"},
                     reporter)) {
    return 1;
  }
  // Linear growth is 10 and 100 times; the limits leave room for the caches of a larger text.
  reporter.printGrowth(std::to_string(kSizes[0]), std::to_string(kSizes[1]), kGrowthLimit / 10);
  reporter.printGrowth(std::to_string(kSizes[0]), std::to_string(kSizes[2]), kGrowthLimit);
  return 0;
}
