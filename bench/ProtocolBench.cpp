// Our write and read paths of the protocol against the bare zlib and Base64
// steps on the same bytes; the ratio (ours / baseline) of every pair is
// printed at the end.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchData.h"
#include "bench/BenchRequest.h"
#include "bench/RatioReporter.h"
#include "platform/HttpClient.h"
#include "protocol/HttpConnector.h"

namespace {

struct Payload {
  QVariantMap body;          // request body dictionary
  QByteArray envelopeBytes;  // the request envelope as our write path sends it, UTF-8
  QByteArray replyBytes;     // the reply envelope as the server writes it, UTF-8
  QByteArray replyBase64;    // the reply as it arrives: Base64 of gzip of replyBytes
};

Payload makePayload(qsizetype targetBytes) {
  Payload payload;
  payload.body = BenchData::productListBody(targetBytes);
  payload.envelopeBytes = BenchRequest(payload.body).getRequest().toUtf8();
  payload.replyBytes = BenchData::replyEnvelope(payload.body);
  payload.replyBase64 = BenchData::rawGzip(payload.replyBytes).toBase64();
  return payload;
}

const QUrl &serviceUrl() {
  static const QUrl url(QStringLiteral("http://127.0.0.1:1/mapp/service"));
  return url;
}

// Request object -> envelope -> gzip + Base64 -> form body.
QByteArray oursWrite(const Payload &payload) {
  BenchRequest request(payload.body);
  const QString value = HttpConnector::encodeCompressedRequest(request.getRequest());
  auto http = HttpRequest::formRequest(serviceUrl());
  http->addPostValue(QStringLiteral("msg"), value);
  return http->encodedBody();
}

QByteArray baselineWrite(const Payload &payload) {
  return BenchData::rawGzip(payload.envelopeBytes).toBase64();
}

// Base64 reply -> inflate -> text -> parsed envelope -> result code and body.
QVariant oursRead(const Payload &payload) {
  BenchRequest request;
  request.parseResponse(HttpConnector::decodeCompressedReply(payload.replyBase64));
  benchmark::DoNotOptimize(request.getRspcode());
  return request.rspInfo;
}

QByteArray baselineRead(const Payload &payload) {
  return BenchData::rawInflate(QByteArray::fromBase64(payload.replyBase64));
}

// One half of a pair, timed on its own; the reporter sets the halves against
// each other. Throughput counts the JSON text the path writes or reads.
template <typename Path>
void timed(benchmark::State &state, const Payload *payload, Path path, const QByteArray Payload::*json) {
  for (auto _ : state) benchmark::DoNotOptimize(path(*payload));
  state.SetBytesProcessed(state.iterations() * (payload->*json).size());
}

// The steps of our paths on their own, to see what dominates.
void stepEnvelope(benchmark::State &state, const Payload *payload) {
  for (auto _ : state) {
    BenchRequest request(payload->body);
    benchmark::DoNotOptimize(request.getRequest());
  }
}

void stepCompress(benchmark::State &state, const Payload *payload) {
  const QString text = QString::fromUtf8(payload->envelopeBytes);
  for (auto _ : state) benchmark::DoNotOptimize(HttpConnector::encodeCompressedRequest(text));
}

void stepForm(benchmark::State &state, const Payload *payload) {
  const QString value = HttpConnector::encodeCompressedRequest(QString::fromUtf8(payload->envelopeBytes));
  for (auto _ : state) {
    auto http = HttpRequest::formRequest(serviceUrl());
    http->addPostValue(QStringLiteral("msg"), value);
    benchmark::DoNotOptimize(http->encodedBody());
  }
}

void stepDecode(benchmark::State &state, const Payload *payload) {
  for (auto _ : state) benchmark::DoNotOptimize(HttpConnector::decodeCompressedReply(payload->replyBase64));
}

void stepParse(benchmark::State &state, const Payload *payload) {
  const QString text = HttpConnector::decodeCompressedReply(payload->replyBase64);
  for (auto _ : state) {
    BenchRequest request;
    request.parseResponse(text);
    benchmark::DoNotOptimize(request.getRspcode());
  }
}

}  // namespace

int main(int argc, char **argv) {
  // getRspcode may store a session value: keep it out of the user's data folder.
  QTemporaryDir home;
  qputenv("SALESAPP_HOME", home.path().toUtf8());
  QCoreApplication app(argc, argv);
  // A fixed allocator policy: glibc otherwise moves its mmap threshold as
  // blocks come and go, and whether a 300 KB buffer costs fresh pages then
  // depends on which benchmark ran before. A long-running client settles on
  // heap reuse, which this sets from the start.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);

  const Payload small = makePayload(1024);
  const Payload large = makePayload(200 * 1024);
  const struct {
    const char *name;
    const Payload *payload;
  } sizes[] = {{"small", &small}, {"large", &large}};
  for (const auto &[size, payload] : sizes) {
    std::printf("%s: request envelope %lld bytes; reply envelope %lld bytes, %lld as Base64 of gzip\n", size,
                static_cast<long long>(payload->envelopeBytes.size()),
                static_cast<long long>(payload->replyBytes.size()),
                static_cast<long long>(payload->replyBase64.size()));
  }

  // Repetitions in random order and the fastest of them: the machine's load
  // drifts, and it only ever adds time.
  const auto pairHalf = [](const std::string &name, auto &&function, const Payload *data) {
    benchmark::RegisterBenchmark(name.c_str(), function, data)
        ->Repetitions(5)
        ->MinTime(0.2)
        ->ComputeStatistics(
            "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->DisplayAggregatesOnly(true);
  };
  for (const auto &[size, payload] : sizes) {
    const std::string suffix = std::string("/") + size;
    pairHalf(
        "write/ours" + suffix,
        [](benchmark::State &s, const Payload *p) { timed(s, p, oursWrite, &Payload::envelopeBytes); },
        payload);
    pairHalf(
        "write/baseline" + suffix,
        [](benchmark::State &s, const Payload *p) { timed(s, p, baselineWrite, &Payload::envelopeBytes); },
        payload);
    pairHalf(
        "read/ours" + suffix,
        [](benchmark::State &s, const Payload *p) { timed(s, p, oursRead, &Payload::replyBytes); }, payload);
    pairHalf(
        "read/baseline" + suffix,
        [](benchmark::State &s, const Payload *p) { timed(s, p, baselineRead, &Payload::replyBytes); },
        payload);
  }
  for (const auto &[size, payload] : sizes) {
    const std::string suffix = std::string("/") + size;
    benchmark::RegisterBenchmark(("step/envelope" + suffix).c_str(), stepEnvelope, payload);
    benchmark::RegisterBenchmark(("step/compress" + suffix).c_str(), stepCompress, payload);
    benchmark::RegisterBenchmark(("step/form" + suffix).c_str(), stepForm, payload);
    benchmark::RegisterBenchmark(("step/decode" + suffix).c_str(), stepDecode, payload);
    benchmark::RegisterBenchmark(("step/parse" + suffix).c_str(), stepParse, payload);
  }

  // Interleave the repetitions of all benchmarks unless told otherwise.
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, {"--benchmark_enable_random_interleaving=true"}, reporter)) return 1;
  reporter.printRatios(1.3);
  return 0;
}
