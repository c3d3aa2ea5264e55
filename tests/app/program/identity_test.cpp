// The application's id: the one that the program gives Qt names its desktop
// entry and its AppStream metadata.
#include "program/version.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

namespace {

const QString kDesktopFiles = QStringLiteral(KWO_DESKTOP_FILES);

// The text of each element `name` of the XML file, with the value of its
// attribute `type` before it ("type=text").
QStringList Elements(const QString& path, const QString& name) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader xml(&file);
  QStringList found;
  while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
    if (xml.isStartElement() && xml.name() == name) {
      const QString type = xml.attributes().value(QStringLiteral("type")).toString();
      found << type + "=" + xml.readElementText();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return found;
}

TEST(Identity, OneApplicationIdEverywhere) {
  NameApplication();
  const QString id = QGuiApplication::desktopFileName();
  EXPECT_EQ(QGuiApplication::applicationName(), QStringLiteral("KWO"));
  EXPECT_TRUE(id.startsWith(QStringLiteral("org."))) << id.toStdString();
  EXPECT_TRUE(QFile::exists(kDesktopFiles + "/" + id + ".desktop")) << id.toStdString();
  const QString metainfo = kDesktopFiles + "/" + id + ".metainfo.xml";
  EXPECT_EQ(Elements(metainfo, QStringLiteral("id")), QStringList{"=" + id});
  EXPECT_EQ(Elements(metainfo, QStringLiteral("launchable")), QStringList{"desktop-id=" + id + ".desktop"});
}

}  // namespace
