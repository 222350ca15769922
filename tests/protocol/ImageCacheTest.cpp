/*
 * Checks that every spelling of one address, whether as text or as a QUrl, names the same cache
 * file, "cachedImage-" followed by the hash of a single encoded form. It also checks that
 * hasCachedImage finds a file stored under one spelling when asked with any other. Each case lists
 * equivalent spellings together with the encoded form they must reduce to.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "protocol/ImageCache.h"

TEST(ImageCacheTest, TextAndUrlOfOneAddressNameTheSameFile) {
  // The cases include lowercase percent escapes, which must map to the uppercase encoded form, and
  // a non-ASCII host, whose encoded form is the ASCII-compatible spelling given.
  const struct {
    const char *name;
    QStringList texts;  // the address as screens hold it
    QList<QUrl> urls;
    QString encoded;  // the form the file name is hashed from
  } cases[] = {
      {"plain ASCII keeps its name",
       {"http://127.0.0.1:8642/images/phone.png"},
       {QUrl("http://127.0.0.1:8642/images/phone.png")},
       "http://127.0.0.1:8642/images/phone.png"},
      {"escaped blank",
       {"http://x/a%20b.png", "http://x/a b.png"},
       {QUrl("http://x/a%20b.png"), QUrl("http://x/a b.png")},
       "http://x/a%20b.png"},
      {"Chinese path",
       {"http://x/图片.png", "http://x/%E5%9B%BE%E7%89%87.png", "http://x/%e5%9b%be%e7%89%87.png"},
       {QUrl("http://x/图片.png"), QUrl::fromEncoded("http://x/%E5%9B%BE%E7%89%87.png")},
       "http://x/%E5%9B%BE%E7%89%87.png"},
      {"Chinese and a blank in the query",
       {"http://x/p.png?name=新品 上市", "http://x/p.png?name=%E6%96%B0%E5%93%81%20%E4%B8%8A%E5%B8%82"},
       {QUrl("http://x/p.png?name=新品 上市"),
        QUrl::fromEncoded("http://x/p.png?name=%E6%96%B0%E5%93%81%20%E4%B8%8A%E5%B8%82")},
       "http://x/p.png?name=%E6%96%B0%E5%93%81%20%E4%B8%8A%E5%B8%82"},
      {"Chinese host",
       {"http://图片.cn/a.png"},
       {QUrl("http://图片.cn/a.png")},
       "http://xn--wcsw84d.cn/a.png"},
  };
  // The cache directory must exist before the empty file below can be created in it.
  QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName()));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString fileName = QStringLiteral("cachedImage-%1").arg(ImageCache::addressHash(c.encoded));
    for (const QString &text : c.texts) {
      // Only the file name is compared, since the directory is the same for every spelling.
      EXPECT_EQ(QFileInfo(ImageCache::cachedImagePath(text)).fileName(), fileName) << text.toStdString();
    }
    for (const QUrl &url : c.urls) {
      EXPECT_EQ(QFileInfo(ImageCache::cachedImagePath(url)).fileName(), fileName)
          << url.toString().toStdString();
    }

    // A picture stored under one form is found under every other.
    QFile file(ImageCache::cachedImagePath(c.texts.first()));
    // An empty file is enough, because only its presence is checked.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString &text : c.texts) EXPECT_TRUE(ImageCache::hasCachedImage(text)) << text.toStdString();
    for (const QUrl &url : c.urls)
      EXPECT_TRUE(ImageCache::hasCachedImage(url)) << url.toString().toStdString();
    // Removed so that the next case, and later runs, start without it.
    file.remove();
  }
}
