/*
 * Builds product-list reply bodies that grow to a requested JSON size, wraps a body in the
 * server's reply envelope, and gzips or inflates bytes with zlib. Each product is derived from its
 * index alone, so the same target size always produces the same body.
 */
#include "bench/BenchData.h"

#include <zlib.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariantList>

namespace BenchData {
namespace {

const QStringList kBrands = {QStringLiteral("华为"), QStringLiteral("小米"), QStringLiteral("荣耀"),
                             QStringLiteral("中兴"), QStringLiteral("联想"), QStringLiteral("酷派")};
const QStringList kModels = {QStringLiteral("畅享 60X 全网通 8GB+256GB 曜金黑"),
                             QStringLiteral("红米 Note 13 5G 双卡双待 12GB+512GB 星沙白"),
                             QStringLiteral("Play 8T 大电池长续航 8GB+128GB 幻夜黑"),
                             QStringLiteral("远航 50 5G 智能手机 6GB+128GB 青松绿"),
                             QStringLiteral("乐檬 K14 老人机 大字体 4GB+64GB 钛空灰")};
const QStringList kPackages = {QStringLiteral("4G 畅享套餐 58元/月 含通话 500 分钟"),
                               QStringLiteral("5G 融合套餐 129元/月 含宽带 300M"),
                               QStringLiteral("校园卡 19元/月 30GB 定向流量")};

// For example, index 7 gives brand kBrands[1], model kModels[2], price 599 + 259 = "858.00", stock
// 91, onSale true (since 7 % 3 != 0), package kPackages[1] and id "P100007".
QVariantMap product(int index) {
  const QString brand = kBrands.at(index % kBrands.size());
  const QString model = kModels.at(index % kModels.size());
  return {
      {QStringLiteral("productId"), QStringLiteral("P%1").arg(100000 + index)},
      {QStringLiteral("productName"), brand + QLatin1Char(' ') + model},
      {QStringLiteral("brand"), brand},
      {QStringLiteral("price"), QStringLiteral("%1.00").arg(599 + (index * 37) % 6000)},
      {QStringLiteral("stock"), (index * 13) % 500},
      {QStringLiteral("onSale"), index % 3 != 0},
      {QStringLiteral("packageName"), kPackages.at(index % kPackages.size())},
      {QStringLiteral("imageUrl"), QStringLiteral("http://img.example.com/goods/%1/main.jpg").arg(index)},
  };
}

QByteArray compactJson(const QVariantMap &map) {
  return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

}  // namespace

QVariantMap productListBody(qsizetype targetBytes) {
  QVariantMap body{{QStringLiteral("@class"), QStringLiteral("com.tkrz.app.mapp.model.req.c0003Request")},
                   {QStringLiteral("expand"), QString("")},
                   {QStringLiteral("cityCode"), QStringLiteral("0571")}};
  // Each call copies the base body, so the sizes measured below all start from the same fields.
  const auto withProducts = [&body](int count) {
    QVariantList products;
    for (int i = 0; i < count; ++i) products.append(product(i));
    QVariantMap filled = body;
    filled.insert(QStringLiteral("productList"), products);
    filled.insert(QStringLiteral("totalCount"), count);
    return filled;
  };
  // Estimate the count from one product, then top up until the size is reached.
  const qsizetype base = compactJson(withProducts(0)).size();
  const qsizetype perProduct = std::max<qsizetype>(1, compactJson(withProducts(1)).size() - base);
  // The estimate is (target − base) / perProduct, and at least 1. For example, with base 150,
  // perProduct 400 and target 40000, it starts at 99 products. Products differ in length, so the
  // loop only counts upward until the compact JSON reaches the target. The result can therefore
  // exceed the target by part of one product, and it is never trimmed.
  int count = static_cast<int>(std::max<qsizetype>(1, (targetBytes - base) / perProduct));
  while (compactJson(withProducts(count)).size() < targetBytes) ++count;
  return withProducts(count);
}

// The envelope is joined as text, so its header fields keep this order and the body goes in as
// compact JSON.
QByteArray replyEnvelope(const QVariantMap &body) {
  const QByteArray header =
      R"({"@class":"com.tkrz.app.mapp.model.KVCHeader","bizCode":"c0003","identityId":null,)"
      R"("respCode":"0000","respMsg":")" +
      QStringLiteral("成功").toUtf8() + R"(","mode":"1","sign":null})";
  return R"({"@class":"com.tkrz.app.mapp.model.KVCDatapackage","header":)" + header + R"(,"body":)" +
         compactJson(body) + '}';
}

QByteArray rawGzip(const QByteArray &data) {
  z_stream stream{};
  // Window bits of 15 + 16 make zlib write a gzip header and trailer around the deflate data.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // deflateBound sizes the output for the whole input, so one Z_FINISH call has room to finish the
  // stream.
  QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))),
                 Qt::Uninitialized);
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef *>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.truncate(static_cast<qsizetype>(stream.total_out));
  deflateEnd(&stream);
  return out;
}

QByteArray rawInflate(const QByteArray &data) {
  z_stream stream{};
  // Window bits of 15 + 32 let inflate detect a gzip or a zlib header on its own.
  inflateInit2(&stream, 15 + 32);
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
  stream.avail_in = static_cast<uInt>(data.size());
  QByteArray out(data.size() * 4, Qt::Uninitialized);
  int result = Z_OK;
  // The output starts at four times the input and doubles whenever it fills. Z_BUF_ERROR with no
  // input left ends the loop, as does stream end or any other error. Whatever was inflated up to
  // that point is kept.
  while (result == Z_OK || result == Z_BUF_ERROR) {
    if (static_cast<qsizetype>(stream.total_out) == out.size()) out.resize(out.size() * 2);
    stream.next_out = reinterpret_cast<Bytef *>(out.data() + stream.total_out);
    stream.avail_out = static_cast<uInt>(out.size() - static_cast<qsizetype>(stream.total_out));
    result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  out.truncate(static_cast<qsizetype>(stream.total_out));
  inflateEnd(&stream);
  return out;
}

}  // namespace BenchData
